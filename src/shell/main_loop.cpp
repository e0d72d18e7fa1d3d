// The main loop, and the way a finished canvas reaches the screen.
#include <cstring>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// Leaves the back buffer as the drawing target: whoever draws next picks the canvas.
void present_frame()
{
    al_set_target_bitmap(platform_backbuffer());
    al_draw_bitmap(canvas, 0, 0, 0);
    platform_flip();
}

void repaint_from_backdrop(int x, int y, int width, int height)
{
    al_draw_bitmap_region(backdrop, x, y, width, height, x, y, 0);
}

// Tiles and glyphs all come from the sprite sheet, so they are drawn in one batch.
void draw_board()
{
    al_hold_bitmap_drawing(true);
    for (int k = 1; k <= cell_count; k++) {
        al_draw_bitmap_region(sprite_sheet, 52 * cell_kind[k], 0, 50, 62, cell_x[k], cell_y[k], 0);
        if (cell_letter[k] != 0)
            al_draw_bitmap_region(sprite_sheet, 34 * cell_letter[k] - 34, 500, 34, 48,
                                  cell_x[k] + 7, cell_y[k] + 6, 0);
    }
    al_hold_bitmap_drawing(false);
}

// Sets up the stage: the composed table, then a new phrase revealed tile by tile.
static void prepare_stage()
{
    compose_backdrop();
    load_phrase();
    stage_prepared = 1;
    consonants_left = 1;
}

// Draws the table for one pass and hands over to the wheel and the turn rules.
static void table_pass()
{
    draw_board();
    if (wheel_locked == 0)
        sample_wheel_hover();
    draw_wheel();
    draw_wheel_overlay();
    if (wheel_hover > 0 && wheel_locked == 0)
        draw_wheel();
    draw_wheel_marker();
    if (mouse_state.buttons == 1 && wheel_hover > 0 && wheel_locked == 0) {
        spin_wheel();
        al_set_target_bitmap(canvas);
    }
    draw_letter_panel();
    if (letters_enabled == 1) {
        turn_rules_pass();
        al_set_target_bitmap(canvas);
    }
    // A turn message stays only while the pointer rests on the key that caused it.
    if (clicked_key != hover_zone)
        repaint_from_backdrop(150, 410, 230, 28);
    // Until the wheel is spun, the letter keys lie under a dark veil.
    if (letters_enabled == 0 && wheel_locked == 0)
        al_draw_tinted_scaled_bitmap(sprite_sheet, al_map_rgba(10, 10, 10, 60),
                                     120, 120, 10, 10, 40, 450, 450, 68, 0);
    draw_action_buttons();
    if (stage <= stage_count)
        draw_scoreboard();
    present_frame();
}

// A new game starts from a clean table: the last game's money and turn are forgotten.
static void start_new_game()
{
    reset_stage_state();
    stage = 1;
    stage_prepared = 0;
    std::memset(score, 0, sizeof score);
    player = 0;
}

// Escape, F11, Enter and the mouse act on what is held down at a poll, not on presses;
// each pass ends with a one-millisecond sleep.
int run_game()
{
    start_up();
    show_title_screen();
    init_layout();
    reset_stage_state();
    for (;;) {
        // Escape is read as the previous pass left it: a spin or a panel that has just
        // returned is followed by this test before anything else.
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE)) {
            shut_down();
            return 0;
        }
        poll_input();
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_F11) && fullscreen_switch == 0)
            switch_to_fullscreen();
        al_set_target_bitmap(canvas);
        if (stage_prepared == 0)
            prepare_stage();
        if (stage <= stage_count) {
            al_set_target_bitmap(canvas);
            table_pass();
        }
        if (stage == stage_count + 1)
            draw_game_over();
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ENTER) && stage == stage_count + 1)
            start_new_game();
        if (hover_zone == 51 && button_down == 1) {
            shut_down();
            return 0;
        }
        if (hover_zone == 52 && button_down == 1)
            show_description_screen();
        if (hover_zone == 53 && button_down == 1)
            show_info_screen();
        platform_rest(0.001);
    }
}
