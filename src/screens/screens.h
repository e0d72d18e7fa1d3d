// The screens: table backdrop, scoreboard, results, text panels and the title.
#pragma once

// backdrop.cpp: composes the table furniture into the backdrop and puts it on the canvas.
void compose_backdrop();

// scoreboard.cpp: draws the players' money for this stage.
void draw_scoreboard();

// game_over.cpp: draws and presents one frame of the results screen.
void draw_game_over();

// game_over.cpp: draws the table of every player's money per stage.
void draw_results_table();

// text_panels.cpp: the game's description, shown while a mouse button is held.
void show_description_screen();

// text_panels.cpp: the information panel, shown while a mouse button is held.
void show_info_screen();

// text_panels.cpp: draws the question after the title when a game was interrupted, over
// that game's table as the game state holds it.
void show_finish_question();

// text_panels.cpp: waits for the answer to that question: 1 to finish the game (Enter, or
// a click on the answer), 0 for a new game (N, or a click on it; Escape too, which then
// ends the game).
int ask_to_finish_game();

// title.cpp: the opening title sequence; load, when given, runs after the first frame,
// before the title is composed.
void show_title_screen(void (*load)() = nullptr);
