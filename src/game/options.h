// The command line. With no option the game is exactly the three-player game at one
// computer; every option only changes what the edge feeds the game.
#pragma once

// Reads the options into the settings of the game state. Returns -1 when the game is
// to be played, or the status to end with at once (0 after --help, 2 after a mistake,
// which is named on stderr).
int read_options(int argc, char** argv);
