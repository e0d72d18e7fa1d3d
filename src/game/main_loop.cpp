// The main loop: the pass that ties the wheel, the puzzle and the screens together.
#include <cstring>

#include "game/game.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// F11 happens at most once a run: there is no way back to the window. The game state
// survives; only the media are made again and the table is composed anew.
static void switch_to_fullscreen()
{
    shut_down();
    fullscreen_switch = 1;
    start_up();
    compose_backdrop();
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

// A new game starts from a clean table: the last game's money and turn are forgotten,
// and so are its phrases, which may come again.
static void start_new_game()
{
    for (std::vector<std::string>& played : played_phrases)
        played.clear();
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
    // A broken phrase file stops the game before the window opens.
    check_phrases();
    plug_in_players();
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
