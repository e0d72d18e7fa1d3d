// The game in progress kept in the state folder, as the main loop uses it.
#pragma once

#include <string>

// The file's path in the state folder; empty when there is no state folder.
std::string saved_game_path();

// At start: reads the kept game into kept_game_text when keep_game is on. A file that
// is refused is set aside, with one line on stderr, and a new game begins.
void read_kept_game();

// After the title: when a game was kept (and --new was not given), asks whether to
// finish it, and puts it on the table if so.
void offer_kept_game();

// At the end of a main-loop pass: hands the game in progress to the writer beside the
// game when it changed since the last time, and has the file removed once the results
// are reached; the pass itself never waits for a disk. A pass at whose
// end Escape is held (a spin that Escape cut short included) is not kept: the game is
// about to end, and the file keeps the last whole pass before it.
void keep_game_after_pass();

// Waits until the writer beside the game has written (or removed) the file as the last
// pass left it. The game calls it before it ends.
void finish_keeping();
