// The command-line options, their help text in Polish and English, and their checks.
#include "game/options.h"

#include <cstdio>
#include <cstring>
#include <string>

// One option: its name, whether a value follows it, its help lines and what it sets.
// set returns false when the value is not acceptable; the caller names the option.
struct option_entry {
    const char* name;
    const char* value_name;  // null for an option without a value
    const char* help_pl;
    const char* help_en;
    bool (*set)(const char* value);
};

static const option_entry option_table[] = {
    {"--help", nullptr, "pokazuje ten opis i kończy", "shows this text and ends", nullptr},
};

// The usage, in both languages, option by option.
static void print_help()
{
    std::printf("Trebulon - gra w zgadywanie haseł z kołem nagród, dla trzech graczy.\n"
                "Trebulon - a word-guessing game with a prize wheel, for three players.\n\n"
                "Użycie / usage: trebulon [opcje / options]\n\n");
    for (const option_entry& option : option_table) {
        std::string head = option.name;
        if (option.value_name)
            head += std::string(" ") + option.value_name;
        std::printf("  %s\n      %s\n      %s\n", head.c_str(), option.help_pl, option.help_en);
    }
}

// A mistake on the command line: said in both languages, status 2.
static int refuse(const std::string& pl, const std::string& en)
{
    std::fprintf(stderr, "trebulon: %s\ntrebulon: %s\n(trebulon --help)\n", pl.c_str(), en.c_str());
    return 2;
}

int read_options(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        const option_entry* found = nullptr;
        for (const option_entry& option : option_table)
            if (std::strcmp(arg, option.name) == 0)
                found = &option;
        if (!found)
            return refuse(std::string("nieznana opcja: ") + arg, std::string("unknown option: ") + arg);
        if (!found->set) {
            print_help();
            return 0;
        }
        const char* value = nullptr;
        if (found->value_name) {
            if (i + 1 >= argc)
                return refuse(std::string("brak wartości po ") + arg,
                              std::string("a value must follow ") + arg);
            value = argv[++i];
        }
        if (!found->set(value))
            return refuse(std::string("zła wartość ") + arg + " " + (value ? value : ""),
                          std::string("bad value for ") + arg + ": " + (value ? value : ""));
    }
    return -1;
}
