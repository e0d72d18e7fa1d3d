// The end of a won stage: the celebration and the clearing of the board.
#include "puzzle/puzzle.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// Only the winner keeps money for this stage; earlier stages are not touched.
static void settle_stage_money()
{
    for (int p = 0; p < player_count; p++)
        if (p != player)
            score[p][stage] = 0;
}

// The ornaments at the two ends of the scoreboard and the lit halves of the board frame,
// in chase step j (0..3); step 0 has no ornament.
static void draw_lights(int j)
{
    if (j >= 1) {
        al_draw_bitmap_region(sprite_sheet, 153 + 227 * j, 550, 225, 48, 50, 305, 0);
        al_draw_bitmap_region(sprite_sheet, 153 + 227 * j, 550, 225, 48, 518, 305,
                              ALLEGRO_FLIP_HORIZONTAL);
    }
    al_draw_bitmap_region(sprite_sheet, 310 * j, 640, 313, 313, 10, 10, ALLEGRO_FLIP_HORIZONTAL);
    al_draw_bitmap_region(sprite_sheet, 310 * j, 640, 313, 313, 470, 10, 0);
}

// The lit frame covers the board's columns, so they are put back as the backdrop has them.
static void draw_columns()
{
    al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 220, cell_x[12] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 220, cell_x[24] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= 11; k++)
        al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 280, cell_x[k] + 17, 45, ALLEGRO_FLIP_VERTICAL);
}

// One frame of the celebration: lights, columns, scoreboard, board, and the top of the
// wheel stand, which the right-hand ornament would otherwise cover.
static void draw_celebration_frame(int j)
{
    al_set_target_bitmap(canvas);
    draw_lights(j);
    draw_columns();
    draw_scoreboard();
    al_set_target_bitmap(canvas);
    draw_board();
    al_draw_bitmap_region(sprite_sheet, 0, 70, 350, 10, 524, 334, 0);
}

// Six cycles of four chase steps at 0.1 s a frame: about 2.4 s, no input read.
void stage_won_sequence()
{
    settle_stage_money();
    platform_play_sample(snd_s5, 1.3f, 0.8f);
    double due = platform_clock();
    for (int cycle = 0; cycle < 6; cycle++) {
        for (int j = 0; j < 4; j++) {
            draw_celebration_frame(j);
            present_frame();
            platform_rest_on_schedule(due, 0.1);
        }
    }
}

// The letter tiles turn back to empty ones, one frame and 0.1 s each, in cell order.
static void clear_board_tiles()
{
    double due = platform_clock();
    for (int k = 1; k <= cell_count; k++) {
        if (cell_kind[k] <= 0)
            continue;
        al_set_target_bitmap(canvas);
        al_draw_bitmap_region(sprite_sheet, 0, 0, 50, 62, cell_x[k], cell_y[k], 0);
        present_frame();
        platform_rest_on_schedule(due, 0.1);
    }
}

// After the fifth stage stage_prepared stays 1, so the main loop shows the results
// instead of setting up a sixth stage; the winner keeps the turn either way.
void finish_stage()
{
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(40, 522, 450, 22);
    clear_board_tiles();
    stage++;
    reset_stage_state();
    if (stage <= stage_count)
        stage_prepared = 0;
}
