// The results table and the game-over screen.
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"

// The caption across the board's second row, and the plate that says how to go on.
static void draw_caption_and_hint()
{
    for (int i = 1; i <= 11; i++)
        al_draw_bitmap_region(sprite_sheet, 34 * (i - 1), 550, 34, 48, cell_x[i] + 6, cell_y[14] + 7, 0);
    al_draw_bitmap_region(sprite_sheet, 730, 140, 330, 33, 235, 214, 0);
    al_draw_text(font_large, al_map_rgb(220, 220, 120), 400, 217, ALLEGRO_ALIGN_CENTRE,
                 "Enter - to nowa gra");
}

// The screen waits for nothing: the main loop calls this every pass while stage is 6
// and starts a new game on Enter. The emptied board, the wheel and the stage-5
// scoreboard stay in view from the canvas.
void draw_game_over()
{
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(40, 522, 450, 22);
    draw_caption_and_hint();
    repaint_from_backdrop(380, 410, 120, 28);
    // No solution entry may stay open here; the buttons then draw no solve prompt.
    solve_mode = 0;
    draw_action_buttons();
    draw_results_table();
    present_frame();
}

// The plate, the dark ground and the "WYNIKI" title with its shadow.
static void draw_table_ground()
{
    al_draw_bitmap_region(sprite_sheet, 350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10, 0);
    al_draw_scaled_bitmap(sprite_sheet, 120, 120, 10, 10, 40, 465, 448, 74, 0);
    al_draw_text(font_medium, al_map_rgb(6, 66, 66), 266, 446, ALLEGRO_ALIGN_CENTRE, "WYNIKI");
    al_draw_text(font_medium, al_map_rgb(99, 199, 199), 265, 445, ALLEGRO_ALIGN_CENTRE, "WYNIKI");
}

// Column i (0..4 a stage, 5 the total) with its line and heading; for i 0..2 also the
// line above player i's row and the row's label.
static void draw_table_column(int i)
{
    int cx = 150 + 62 * i;
    if (i <= 2)
        al_draw_line(40, 482 + 19 * i, 488, 482 + 19 * i, al_map_rgb(44, 88, 88), 2);
    al_draw_line(cx - 30, 468, cx - 30, 540, al_map_rgb(44, 99, 99), 2);
    if (i <= 4)
        al_draw_textf(font_small, al_map_rgb(155, 155, 155), cx, 465, ALLEGRO_ALIGN_CENTRE,
                      "etap %d", i + 1);
    else
        al_draw_text(font_small, al_map_rgb(111, 222, 111), 460, 465, ALLEGRO_ALIGN_CENTRE, "razem");
    if (i <= 2)
        al_draw_textf(font_medium, al_map_rgb(222, 222, 111), 80, 483 + 19 * i, ALLEGRO_ALIGN_CENTRE,
                      "GRACZ %d", i + 1);
}

// Player p's five stage amounts and their total, recomputed on every frame.
static void draw_table_row(int p)
{
    int y = 483 + 19 * p;
    int total = 0;
    for (int s = 1; s <= stage_count; s++) {
        al_draw_textf(font_small, al_map_rgb(155, 155, 155), 113 + 62 * s, y + 2, ALLEGRO_ALIGN_RIGHT,
                      " %d", score[p][s]);
        total += score[p][s];
    }
    al_draw_textf(font_medium, al_map_rgb(222, 222, 111), 485, y, ALLEGRO_ALIGN_RIGHT, " %d", total);
}

// Takes the letter panel's place: a row per player, a column per stage and the total.
void draw_results_table()
{
    draw_table_ground();
    for (int i = 0; i <= 5; i++)
        draw_table_column(i);
    for (int p = 0; p < player_count; p++)
        draw_table_row(p);
}
