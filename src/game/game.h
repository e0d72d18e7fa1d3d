// The game on top of its subsystems: the main loop that calls the wheel, the puzzle and
// the screens, over the shell below them.
#pragma once

// main_loop.cpp: the game from start-up to shutdown; returns the exit status.
int run_game();
