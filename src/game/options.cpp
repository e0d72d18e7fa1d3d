// The command-line options, their help text in Polish and English, and their checks.
#include "game/options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "phrasebook/phrase_list.h"
#include "players/players.h"
#include "shell/state.h"
#include "system/system.h"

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

// --forget: the phrases played from the list in play are forgotten at start-up.
static bool set_forget(const char*)
{
    forget_played = 1;
    return true;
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

// --new: a game interrupted last time is not offered; the new game's first move
// replaces it in the state folder.
static bool set_new_game_only(const char*)
{
    start_new_game_only = 1;
    return true;
}

// --phones: people's seats may be played from phones, joined on a screen after the title.
static bool set_phones(const char*)
{
    phones_on = 1;
    return true;
}

// Whether text is a numeric IPv4 or IPv6 address.
static bool numeric_address(const std::string& text)
{
    return system_numeric_address(text);
}

// --listen ADDR[:PORT]: a numeric address, an IPv6 one in brackets when a port follows it
// ([::1]:8080), and a port 1..65535.
static bool set_listen_address(const char* value)
{
    const std::string text = value;
    std::string address = text, port;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos || close + 1 == text.size() || text[close + 1] != ':')
            return false;
        address = text.substr(1, close - 1);
        port = text.substr(close + 2);
        if (port.empty())
            return false;
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        address = text.substr(0, text.find(':'));
        port = text.substr(text.find(':') + 1);
        if (port.empty())
            return false;
    }
    if (!numeric_address(address))
        return false;
    int number = 0;
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        number = std::stoi(port);
        if (number < 1 || number > 65535)
            return false;
    }
    listen_address = address;
    listen_port = number;
    return true;
}

// --names "Ala,Ola,Ela": the seats' names in order, parted by commas; a seat left empty
// keeps its GRACZ n.
static bool set_seat_names(const char* value)
{
    std::string names[player_count];
    int seat = 0;
    for (const char* at = value; *at; at++) {
        if (*at != ',')
            names[seat] += *at;
        else if (++seat == player_count)
            return false;
    }
    for (std::string& name : names) {
        // Spaces round a name are only the way it was typed.
        const size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
        name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
        if (!seat_name_fits(name))
            return false;
    }
    for (int p = 0; p < player_count; p++)
        seat_names[p] = names[p];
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
    {"--new", nullptr,
     "zaczyna nową grę bez pytania o przerwaną; przerwana gra jest zapisana w\n"
     "      $XDG_STATE_HOME/trebulon/ (zwykle ~/.local/state/trebulon/) do końca gry",
     "starts a new game without offering the interrupted one; a game in progress is\n"
     "      kept in $XDG_STATE_HOME/trebulon/ (by default ~/.local/state/trebulon/) until\n"
     "      it ends",
     set_new_game_only, nullptr},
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
    {"--forget", nullptr,
     "zapomina, które hasła już padły w poprzednich grach (z wbudowanych albo z PLIKU\n"
     "      przy --phrases), i gra; bez tego hasło wraca dopiero, gdy padły wszystkie\n"
     "      hasła jego kategorii",
     "forgets which phrases earlier games played (of the shipped lists, or of FILE\n"
     "      with --phrases), and plays; without it a phrase comes back only once every\n"
     "      phrase of its category has been played",
     set_forget, nullptr},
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
    {"--phones", nullptr,
     "gracze mogą grać telefonami: po tytule ekran pokazuje kod QR i adres każdego\n"
     "      miejsca; wystarczy przeglądarka w tej samej sieci (zwykłe HTTP, bez\n"
     "      szyfrowania: tylko w zaufanej sieci domowej lub szkolnej); Enter zaczyna\n"
     "      grę, F2 przytrzymany w czasie gry pokazuje kody znów",
     "the players may play from their phones: after the title a screen shows each\n"
     "      seat's QR code and address; a browser on the same network is all it takes\n"
     "      (plain HTTP, unencrypted: only on a trusted home or class network); Enter\n"
     "      starts the game, F2 held during the game shows the codes again",
     set_phones, nullptr},
    {"--listen", "ADRES[:PORT]",
     "z --phones: adres tego komputera, na którym gra czeka na telefony, np.\n"
     "      192.168.1.10:8080 lub [fd00::5]:8080; bez tej opcji adres w sieci lokalnej\n"
     "      z trasy domyślnej i port 8080; zajęty port zmienia się na następny wolny",
     "with --phones: the address of this computer the game waits for phones on, e.g.\n"
     "      192.168.1.10:8080 or [fd00::5]:8080; without it the LAN address of the\n"
     "      default route and port 8080; a taken port moves to the next free one",
     set_listen_address, nullptr, "adres liczbowy z portem lub bez, np. 192.168.1.10:8080",
     "a numeric address with or without a port, e.g. 192.168.1.10:8080"},
    {"--names", "\"Ala,Ola,Ela\"",
     "imiona graczy 1, 2 i 3 po przecinku zamiast GRACZ 1..3 (puste zostawia GRACZ n);\n"
     "      każde do 12 liter, cyfr i spacji; imię podane w telefonie zastępuje to",
     "the names of players 1, 2 and 3, parted by commas, instead of GRACZ 1..3 (an\n"
     "      empty one leaves GRACZ n); each up to 12 letters, digits and spaces; a name\n"
     "      given on a phone replaces it",
     set_seat_names, nullptr, "do trzech imion po przecinku, każde do 12 liter, cyfr i spacji",
     "up to three names parted by commas, each up to 12 letters, digits and spaces"},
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

// A mistake on the command line: said in both languages, status 2; in a message box
// too when the game was started where nobody sees what it prints.
static int refuse(const std::string& pl, const std::string& en)
{
    std::fprintf(stderr, "trebulon: %s\ntrebulon: %s\n(trebulon --help)\n", pl.c_str(), en.c_str());
    if (system_output_unseen())
        system_show_fatal(pl + "\n" + en);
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

// Reads every option in turn, as read_options says.
static int read_each_option(int argc, char** argv)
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

int read_options(int argc, char** argv)
{
    const int status = read_each_option(argc, argv);
    if (status < 0 && !listen_address.empty() && phones_on == 0)
        return refuse("--listen działa tylko z --phones", "--listen only works with --phones");
    return status;
}
