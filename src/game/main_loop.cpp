// The main loop: the pass that ties the wheel, the puzzle and the screens together.
#include <cstring>
#include <string>

#include "game/game.h"
#include "game/phones.h"
#include "game/kept_game.h"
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
    draw_audience_counter();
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

// A pass reads the game state, the last two polls included, and the canvas it draws
// over, and nothing else that can change. So when the last pass began in this same
// state, changed nothing, presented only its own frame and left the canvas exactly as it
// found it, this pass would do and draw exactly the same.
static bool pass_repeats_last(const std::string& pass_start)
{
    return draw_every_pass == 0 && canvas_settled == 1 && pass_start == quiet_pass_state;
}

// Counts the quiet passes in a row that began alike. The canvas is copied from the second
// one on, and from the third on compared with the copy the one before left, so a game
// that is busy copies nothing.
static void note_quiet_pass(const std::string& pass_start, int frames_before)
{
    std::string pass_end;
    copy_game_state(pass_end);
    canvas_settled = 0;
    if (pass_end != pass_start || frames_presented != frames_before + 1) {
        quiet_pass_state.clear();
        quiet_passes = 0;
        return;
    }
    quiet_passes = pass_start == quiet_pass_state ? quiet_passes + 1 : 1;
    quiet_pass_state = pass_start;
    if (quiet_passes >= 2) {
        bool same = keep_canvas_copy();
        canvas_settled = quiet_passes >= 3 && same;
    }
}

// Nothing to draw: instead of resting a millisecond, wait for the players. A window that
// has lost its picture gets the last frame again; the canvas still holds it.
static void wait_for_players()
{
    if (platform_wait_for_input(idle_wait_limit))
        present_frame();
}

// The media, and the computer players' word list when one needs it: both load in the
// title's first rest, after the window shows its first frame.
static void start_up_media_and_words()
{
    start_up_media();
    read_computer_words();
}

// Every way out of the game: the phones' pages are told, the game in progress is on
// the disk, and the window closes.
static int end_game()
{
    end_phones();
    finish_keeping();
    shut_down();
    return 0;
}

// Escape, F11, Enter and the mouse act on what is held down at a poll, not on presses;
// each pass ends with a one-millisecond sleep, or a wait for input when it had nothing
// to draw.
int run_game()
{
    // A broken phrase file stops the game before the window opens. The media folder is
    // found here unless the caller (a test) has named one already.
    if (media_dir.empty())
        locate_media();
    check_phrases();
    read_kept_game();
    plug_in_players();
    start_up_window();
    show_title_screen(start_up_media_and_words);
    init_layout();
    // With phones, the seats are joined after the title; the game starts from there.
    if (phones_on == 1) {
        start_phones();
        if (!show_join_screen(false))
            return end_game();
    }
    reset_stage_state();
    offer_kept_game();
    std::string pass_start;
    for (;;) {
        // Escape is read as the previous pass left it: a spin or a panel that has just
        // returned is followed by this test before anything else.
        // The game in progress needs no last text here: the writer has the last whole
        // pass, and the pass that ended with Escape held is not kept.
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE))
            return end_game();
        poll_input();
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_F11) && fullscreen_switch == 0)
            switch_to_fullscreen();
        // F2 held shows the phones' codes again, as a panel is shown while held.
        if (phones_on == 1 && al_key_down(&keyboard_state, ALLEGRO_KEY_F2) && !show_join_screen(true))
            return end_game();
        // F3 held shows the audience's code alone, for those who come late.
        if (phones_on == 1 && al_key_down(&keyboard_state, ALLEGRO_KEY_F3) && !show_join_screen(true, true))
            return end_game();
        copy_game_state(pass_start);
        if (pass_repeats_last(pass_start)) {
            wait_for_players();
            continue;
        }
        int frames_before = frames_presented;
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
        if (hover_zone == zone_exit && button_down == 1) {
            keep_game_after_pass();
            return end_game();
        }
        if (hover_zone == zone_description && button_down == 1)
            show_description_screen();
        if (hover_zone == zone_info && button_down == 1)
            show_info_screen();
        note_quiet_pass(pass_start, frames_before);
        keep_game_after_pass();
        if (phones_on == 1)
            publish_phone_tables();
        platform_rest(0.001);
    }
}
