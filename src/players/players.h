// Players that are no hand on the mouse: sources of synthetic input that play through
// the input feed, so the game sees nothing but a mouse.
#pragma once

#include "shell/input_feed.h"

// Where a player's pointer goes to act: a point of the wheel's disc above its hub (the
// hit mask must say so) and the middle of the solve button.
constexpr int wheel_x = 702, wheel_y = 470;
constexpr int solve_x = 456, solve_y = 583;

// players.cpp: plugs every source into the input feed, the first to be asked first.
void plug_in_players();

// typist.cpp: plays from the keyboard: letters, Space for the wheel, Enter to solve.
extern const feed_source typist;

// typist.cpp: forgets what was typed and what is being shown: a fresh run.
void reset_typist();

// computer.cpp: plays the computer seats' turns (--computer) with the mouse, from what
// the table shows; the people's mouse does nothing meanwhile.
extern const feed_source computer;

// computer.cpp: readies the computer seats for a run, with nothing being shown; each
// seat's level and random numbers are set at the computer's first read.
void seat_computers();

// computer.cpp: loads the word list for a trudny computer; a game without one never
// loads it. A list that cannot be read stops the game, naming it.
void read_computer_words();
