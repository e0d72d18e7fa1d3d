// The screens: table backdrop, results, text panels and the title.
#pragma once

#include <allegro5/allegro_font.h>

#include <string>

// backdrop.cpp: composes the table furniture into the backdrop and puts it on the canvas.
void compose_backdrop();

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

// game_over.cpp: the name seat p goes by in the results and on the phones: its own name
// (--names, or its phone's) or "GRACZ p+1", and "KOMPUTER" for a seat the computer plays.
std::string seat_name(int p);

// game_over.cpp: who won the game, as the line under the results table says it.
std::string winner_line();


// audience_lines.cpp: during a stage, the line under the letter panel that counts the
// audience's pages and those of them who know the phrase; nothing until anyone joined.
void draw_audience_counter();

// audience_lines.cpp: on the results, the audience's best five on a plate over the
// emptied board; nothing until anyone joined.
void draw_audience_best();
