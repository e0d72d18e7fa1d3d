// The results table and the game-over screen.
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <string>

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
    draw_audience_best();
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

std::string seat_name(int p)
{
    if (computer_seat[p])
        return "KOMPUTER";
    return seat_names[p].empty() ? "GRACZ " + std::to_string(p + 1) : seat_names[p];
}

// Player p's money over the five stages.
static int game_total(int p)
{
    int total = 0;
    for (int s = 1; s <= stage_count; s++)
        total += score[p][s];
    return total;
}

// The highest total of the game, which more than one seat may share.
static int best_total()
{
    int best = game_total(0);
    for (int p = 1; p < player_count; p++)
        if (game_total(p) > best)
            best = game_total(p);
    return best;
}

// Who won the game: the one seat with the highest total, or a draw when it is shared.
std::string winner_line()
{
    int winners = 0, winner = 0;
    for (int p = 0; p < player_count; p++)
        if (game_total(p) == best_total()) {
            winners++;
            winner = p;
        }
    if (winners > 1)
        return "Remis!";
    // The line names the winner as the row does.
    return "Wygrywa " + seat_name(winner) + "!";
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
    // KOMPUTER in the row of a seat the computer plays: a size smaller, on the same
    // baseline, as it would not fit between the table's edge and the first column.
    if (i <= 2 && computer_seat[i])
        al_draw_text(font_small, al_map_rgb(222, 222, 111), 80, 485 + 19 * i, ALLEGRO_ALIGN_CENTRE, "KOMPUTER");
    else if (i <= 2)
        al_draw_text(font_medium, al_map_rgb(222, 222, 111), 80, 483 + 19 * i, ALLEGRO_ALIGN_CENTRE,
                     fit_text(font_medium, seat_name(i), 76).c_str());
}

// The highest total lies on a gold ground in a gold frame, inside its cell's lines and
// under its figures; every seat that shares it gets one.
static void pick_out_best_totals()
{
    for (int p = 0; p < player_count; p++) {
        if (game_total(p) != best_total())
            continue;
        float top = 484.5f + 19 * p;
        al_draw_filled_rounded_rectangle(432.5f, top, 487.5f, top + 14, 3, 3,
                                         al_map_rgba(70, 56, 14, 90));
        al_draw_rounded_rectangle(432.5f, top, 487.5f, top + 14, 3, 3, al_map_rgb(240, 196, 80), 1);
    }
}

// The line under the table, between the plate and the buttons; the strip is restored
// first, since the screen draws over itself every pass.
static void draw_winner_line()
{
    repaint_from_backdrop(40, 550, 450, 20);
    std::string line = fit_text(font_medium, winner_line(), 440);
    al_draw_text(font_medium, al_map_rgb(40, 24, 0), 266, 552, ALLEGRO_ALIGN_CENTRE, line.c_str());
    al_draw_text(font_medium, al_map_rgb(255, 214, 90), 265, 551, ALLEGRO_ALIGN_CENTRE, line.c_str());
}

// Player p's five stage amounts and their total, recomputed on every frame.
static void draw_table_row(int p)
{
    int y = 483 + 19 * p;
    for (int s = 1; s <= stage_count; s++)
        al_draw_textf(font_small, al_map_rgb(155, 155, 155), 113 + 62 * s, y + 2, ALLEGRO_ALIGN_RIGHT,
                      " %d", score[p][s]);
    al_draw_textf(font_medium, al_map_rgb(222, 222, 111), 485, y, ALLEGRO_ALIGN_RIGHT, " %d",
                  game_total(p));
}

// Takes the letter panel's place: a row per player, a column per stage and the total,
// the highest total picked out and who won the game said under the table.
void draw_results_table()
{
    draw_table_ground();
    for (int i = 0; i <= 5; i++)
        draw_table_column(i);
    pick_out_best_totals();
    for (int p = 0; p < player_count; p++)
        draw_table_row(p);
    draw_winner_line();
}
