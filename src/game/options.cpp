// The command-line options, their help text in Polish and English, and their checks.
#include "game/options.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "phrasebook/phrase_list.h"
#include "shell/state.h"

// One option: its name, whether a value follows it, its help lines and what it sets.
// set returns false when the value is not acceptable; the caller names the option and
// says what a good value is. An option with run instead does its work at once and ends
// with the status run returns.
struct option_entry {
    const char* name;
    const char* value_name;  // null for an option without a value
    const char* help_pl;
    const char* help_en;
    bool (*set)(const char* value);
    int (*run)(const char* value);
    const char* good_pl = nullptr;  // what a good value is, said when set refuses one
    const char* good_en = nullptr;
};

// --phrases: the list is read and checked at start-up, before the window opens.
static bool set_phrase_list(const char* value)
{
    phrase_list_path = value;
    return *value != 0;
}

// --check-phrases: every phrase's board on stdout, every refusal on stderr.
static int check_phrase_list(const char* value)
{
    const phrase_list list = read_phrase_lists({value});
    print_layouts(list, std::cout);
    for (const phrase_refusal& refusal : list.refusals)
        std::cerr << refusal_text(refusal);
    if (!list.refusals.empty()) {
        std::cerr << "odrzucone / refused: " << list.refusals.size() << "\n";
        return 1;
    }
    std::cout << "hasła / phrases: " << list.phrases.size() << ", wszystkie dobre / all good\n";
    return 0;
}

// --computer: the seats the computer plays, numbers 1..3 parted by commas, each once.
static bool set_computer_seats(const char* value)
{
    int seats[player_count] = {};
    const char* at = value;
    for (;;) {
        const int p = *at - '1';
        if (p < 0 || p >= player_count || seats[p])
            return false;
        seats[p] = 1;
        at++;
        if (*at == 0)
            break;
        if (*at++ != ',')
            return false;
    }
    for (int p = 0; p < player_count; p++)
        computer_seat[p] = seats[p];
    return true;
}

// --level: latwy or trudny, with or without the Polish letter, for every computer seat.
static bool set_computer_level(const char* value)
{
    const std::string level = value;
    if (level != "latwy" && level != "łatwy" && level != "trudny")
        return false;
    for (int p = 0; p < player_count; p++)
        computer_latwy[p] = level != "trudny";
    return true;
}

// --version: the name and the version the package and the manual page carry.
static int print_version(const char*)
{
    std::printf("trebulon %s\n", TREBULON_VERSION);
    return 0;
}

// --fullscreen: the window opens in full screen, as F11 would switch it; F11 then has
// nothing left to do, since the switch happens once a run.
static bool set_fullscreen(const char*)
{
    fullscreen_switch = 1;
    return true;
}

static const option_entry option_table[] = {
    {"--help", nullptr, "pokazuje ten opis i kończy", "shows this text and ends", nullptr,
     nullptr},
    {"--version", nullptr, "pokazuje nazwę i wersję gry i kończy",
     "shows the game's name and version and ends", nullptr, print_version},
    {"--fullscreen", nullptr,
     "gra od początku na pełnym ekranie, jak po F11 (np. na telewizorze lub rzutniku);\n"
     "      ekran, który nie umie przejść na 800x600, dostaje obraz przeskalowany",
     "plays in full screen from the start, as after F11 (e.g. on a television or a\n"
     "      projector); a screen that cannot change to 800x600 gets the picture scaled",
     set_fullscreen, nullptr},
    {"--phrases", "PLIK/FILE",
     "gra hasłami z PLIKU zamiast wbudowanych; PLIK ma postać plików phrases/*.txt\n"
     "      ze źródeł gry: wiersz [Kategoria] z nazwą kategorii, jak na tablicy, pod nim\n"
     "      po jednym haśle w wierszu; # zaczyna uwagę; wzór: przyklad-hasel.txt obok\n"
     "      plików gry (media)",
     "plays with the phrases in FILE instead of the shipped ones; FILE has the form of\n"
     "      the game's phrase sources, phrases/*.txt: a line [Category] naming a category\n"
     "      as the board shows it, then one phrase a line; # starts a note; a sample:\n"
     "      przyklad-hasel.txt beside the game's media",
     set_phrase_list, nullptr},
    {"--check-phrases", "PLIK/FILE",
     "sprawdza PLIK i pokazuje każde hasło tak, jak stanie na tablicy; kończy\n"
     "      ze statusem 0, gdy wszystkie są dobre, albo 1, wymieniając błędne",
     "checks FILE and shows every phrase as it will stand on the board; ends with\n"
     "      status 0 when all are good, or 1, naming the bad ones",
     nullptr, check_phrase_list},
    {"--computer", "LISTA/LIST",
     "za tych graczy gra komputer: ich numery, 1, 2 lub 3, po przecinku, np. 3 albo 2,3\n"
     "      (przy 1,2,3 komputer gra sam, na pokaz); w jego kolejce myszka nic nie robi,\n"
     "      a Escape kończy grę jak zawsze",
     "the computer plays these players: their numbers, 1, 2 or 3, parted by commas,\n"
     "      e.g. 3 or 2,3 (with 1,2,3 it plays alone, as a show); during its turns the\n"
     "      mouse does nothing, and Escape ends the game as ever",
     set_computer_seats, nullptr, "numery graczy to 1, 2 i 3, każdy raz, po przecinku, np. 2,3",
     "player numbers are 1, 2 and 3, each once, parted by commas, e.g. 2,3"},
    {"--level", "latwy|trudny",
     "jak dobrze gra komputer: latwy (łatwy) albo trudny; bez tej opcji trudny",
     "how well the computer plays: latwy (easy) or trudny (hard); trudny without\n"
     "      this option",
     set_computer_level, nullptr, "poziom to latwy albo trudny", "the level is latwy or trudny"},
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

// 1 when some seat is the computer's.
static bool any_computer_seat()
{
    for (int p = 0; p < player_count; p++)
        if (computer_seat[p] == 1)
            return true;
    return false;
}

int read_options(int argc, char** argv)
{
    bool level_given = false;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        const option_entry* found = nullptr;
        for (const option_entry& option : option_table)
            if (std::strcmp(arg, option.name) == 0)
                found = &option;
        if (!found)
            return refuse(std::string("nieznana opcja: ") + arg, std::string("unknown option: ") + arg);
        if (!found->set && !found->run) {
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
        if (found->run)
            return found->run(value);
        level_given = level_given || std::strcmp(found->name, "--level") == 0;
        if (!found->set(value)) {
            const std::string shown = value ? value : "";
            std::string pl = std::string("zła wartość ") + arg + " " + shown;
            std::string en = std::string("bad value for ") + arg + ": " + shown;
            if (found->good_pl) {
                pl += std::string(" (") + found->good_pl + ")";
                en += std::string(" (") + found->good_en + ")";
            }
            return refuse(pl, en);
        }
    }
    // A level with no computer seat would be quietly ignored: more likely a mistake.
    if (level_given && !any_computer_seat())
        return refuse("--level bez --computer: żaden gracz nie jest komputerem",
                      "--level without --computer: no player is the computer");
    return -1;
}
