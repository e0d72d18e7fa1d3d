// The computer players' brain: from what a person at the table sees, the next action.
//
// The brain is handed a table_view and nothing else. The view is filled from what the
// screen shows (the board's tiles, the panel, the scoreboard, the readout, the wheel,
// the prompt line and the solve button), never from the phrase itself, so a computer
// knows no more than the people beside it. What the brain answers is input that a
// person could give: a spin of some charge, a letter key, the solve button.
#pragma once

#include <cstdint>

#include "base/letters.h"
#include "base/phrase_format.h"
#include "wheel/wheel_rules.h"

constexpr int view_cells = board_cell_count;  // board cells, 1..48
constexpr int view_players = 3;                // players, 0..2

// Where the turn stands, as the prompt line, the letter panel and the wheel show it.
enum shown_turn {
    turn_waiting,        // no turn to play: a stage is being set up, or the results are up
    turn_spin,           // "Zakręć kołem >>>": the panel is veiled, the wheel lights up
    turn_consonant,      // "Wybierz spółgłoskę": a consonant is owed, the wheel is dim
    turn_free,           // "Kup samogłoskę // zakręć kołem // odgadnij hasło"
    turn_no_consonants,  // "Kup samogłoskę lub odgadnij hasło": no consonant is hidden any more
    turn_solving,        // "^ Wstaw literki hasła ^": the player enters the phrase
};

// Everything a person at the table can see, and nothing more.
struct table_view {
    int category = 0;                         // the category above the board, 0..7
    int cell_kind[view_cells + 1] = {};       // tiles: 0 none, 1 a hidden letter, 2 uncovered
    int cell_letter[view_cells + 1] = {};     // the key shown on an uncovered tile, else 0
    int cell_row[view_cells + 1] = {};        // the board row of each cell, 0..3
    int letter_used[letter_count + 1] = {};   // 1 for the keys the panel veils as used
    int money[view_players] = {};             // the scoreboard: each player's money in this stage
    int player = 0;                           // whose field the scoreboard marks, 0..2
    int prize = 0;                            // the readout: the last spin's amount, 0 STOP, -1 BANKRUT
    int fields_ahead[wheel_field_count] = {}; // the wheel's values, field j on from the marker
    shown_turn turn = turn_waiting;           // what the prompt line says
    int solve_offered = 0;                    // 1 while the solve button is not greyed
};

// How well a computer plays: the values of the --level option.
enum computer_level { level_latwy, level_trudny };

// What a computer does next: the input it gives.
enum action_kind {
    action_none,    // nothing: there is no turn to play
    action_spin,    // hold the button on the wheel for charge ticks of the power meter
    action_letter,  // click letter key key
    action_solve,   // click "Odgaduję hasło"
};

struct table_action {
    action_kind kind = action_none;
    int charge = 0;  // power-meter ticks to hold the wheel for, 1..41
    int key = 0;     // the letter key, 1..32
};

// One computer seat: its level and its own random numbers (the game's rand sequence,
// which draws phrases and spins, is never touched).
struct computer_mind {
    computer_level level = level_trudny;
    uint32_t random = 1;  // xorshift state, never 0
};

// brain.cpp: the next action for the player whose turn the view shows. It always has one
// that moves the game on, never a used key, and never a click the rules would refuse.
table_action choose_action(const table_view& view, computer_mind& mind);

// table_view.cpp: fills the view from what the screen shows of the game state.
void fill_table_view(table_view& view);
