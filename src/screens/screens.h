// The screens: table backdrop, results, text panels and the title.
#pragma once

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

// title.cpp: the opening title sequence; load, when given, runs after the first frame,
// before the title is composed.
void show_title_screen(void (*load)() = nullptr);
