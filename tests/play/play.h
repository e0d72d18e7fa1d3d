// Whole games on the test bench: a watch over the game state that any bench player can
// call at every input read, and a random player that presses anything but the way out.
#pragma once

#include <functional>
#include <random>
#include <string>

#include "bench.h"

// Thrown by the watch when the game breaks a rule or stands still.
struct watch_alarm {
    std::string message;
};

// What the watch saw of one game: its progress and its tally of events.
struct watch_tally {
    int stages_won = 0;       // stages ended by their last letter
    int turns_passed = 0;     // turns that went to the next player
    int letters = 0;          // letters uncovered, each counted once however many cells
    int solves = 0;           // times solve mode began
    int bankrupts = 0;        // BANKRUT fields applied
    int games_over = 0;       // results screens reached
    int new_games = 0;        // new games begun from the results screen
    int fullscreen = 0;       // switches to full screen
    int panels = 0;           // description and info panels opened
    int checks = 0;           // passes checked
    double longest_still = 0; // the longest virtual time without progress, in seconds
};

// Seconds of virtual time without progress after which a game counts as stuck.
constexpr double stuck_after = 600;

// The watch: call watch_start before a game and watch_pass at every input read. On
// every read after a frame or a step of the virtual clock (so once for each pass of the
// main loop, and each tick of the spin's charge) it checks the game state against the
// rules and the previous pass, and raises watch_alarm on the first fault: a board that
// disagrees with the phrase, a flag or counter out of its range, a turn state that is
// none of the game's five, money that changed other than by the rules, or a game in
// which no letter was uncovered, no turn passed and no stage was won for stuck_seconds
// (ten virtual minutes).
void watch_start(double stuck_seconds = stuck_after);
void watch_pass();
const watch_tally& watch_result();

// A random player for bench_player: the pointer anywhere, but mostly on the wheel, the
// letter keys and the buttons; random holds and releases of every mouse button; F11 at
// a random moment in some games; Enter, Space and keys that mean nothing, and typed
// letters and other characters, now and then. It never presses Escape and never clicks
// "WYJŚCIE". Its choices come from its own
// generator, seeded per game, so a seed replays a game exactly. It stops the run once a
// new game has been set up after the results screen.
struct random_player {
    explicit random_player(unsigned seed);
    bool decide(tape_step& step);  // a bench_player: the input to hold now
    bool finished = false;         // a new game has been set up: the run is over

  private:
    std::mt19937 rng;
    tape_step held;             // what the mouse and keyboard hold
    int reads_left = 0;         // input reads before the next state is chosen
    double fullscreen_at = -1;  // virtual time of this game's F11, or -1 for none
    int highest_stage = 1;      // the highest stage seen in this game

    int number(int low, int high);
    double fraction();
    void choose(double now);
    void aim_at_wheel();
    void aim_at_key(int k);
    void aim_at_button(int b);
    void aim_at_turn();
    void choose_position();
    void choose_keys(double now);
    void choose_typing();
};

// play_main.cpp: the value of a flag "--name=value", or null when arg is another.
const char* flag_value(const char* arg, const char* name);

// play_main.cpp: runs the tests of a program of whole games. The number of games comes
// from the environment variable named, else from --games=N; take_flag is offered every
// other argument first and returns true for the program's own; GoogleTest gets the rest.
int run_play_tests(int argc, char** argv, const char* games_variable, int& games,
                   const std::function<bool(const char* arg)>& take_flag);
