// The puzzle and the turns: phrases, turn rules, action buttons, the scoreboard, the end
// of a stage.
#pragma once

#include "puzzle/rules.h"

#include <string>

// phrases.cpp: checks the phrases the game will draw from before anything is shown:
// every line of every phrase file that a stage could draw, or the player's own list
// read and laid out. Stops the game naming the file, the line and the reason.
void check_phrases();

// phrases.cpp: draws a category and a phrase and reveals its hidden tiles.
void load_phrase();

// phrase_memory.cpp: reads the phrases of this list played in earlier games from the
// state folder, when they are kept (with --forget, empties the list's memory). A
// missing, damaged or unreadable file or folder costs a line on stderr at most; the
// game then plays as if nothing had been played.
void open_phrase_memory();

// phrase_memory.cpp: the hash that knows a phrase by its board text.
std::string phrase_hash(const std::string& board);

// phrase_memory.cpp: 1 when board, of category_index, was played in an earlier game or
// stage and its category has not been started afresh since.
int phrase_remembered(const std::string& board);

// phrase_memory.cpp: starts category_index afresh: none of its phrases is remembered.
void start_category_afresh();

// phrase_memory.cpp: remembers this stage's phrase and writes the file, once a stage.
void remember_phrase();

// turn_rules.cpp: applies the spin's field and carries out a click on a letter key.
void turn_rules_pass();

// turn_rules.cpp: carries out an accepted letter key k: turns its cells, pays, shows
// the glyphs, and wins the stage when no letter is left hidden.
void uncover_letter(int k);

// turn_rules.cpp: clears the turn flags and passes the turn to the next player.
void end_turn();

// action_buttons.cpp: draws the bottom buttons and runs solve mode.
void draw_action_buttons();

// action_buttons.cpp: 1 when a click on the solve button may turn solve mode on now.
int solve_permitted();

// scoreboard.cpp: draws the players' money for this stage.
void draw_scoreboard();

// stage_end.cpp: settles a won stage's money and plays the celebration.
void stage_won_sequence();

// stage_end.cpp: clears the board and moves on to the next stage.
void finish_stage();
