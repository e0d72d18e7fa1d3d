// The main loop played through the bench: Escape, F11, Enter, the exit button, the wheel.
#include <gtest/gtest.h>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

// Runs the game until the tape runs out, and returns what the bench said then.
std::string run_until_tape_end()
{
    try {
        bench_run_game();
    } catch (const bench_tape_end& end) {
        return end.message;
    }
    ADD_FAILURE() << "the game ended before its input tape";
    return "";
}

const std::vector<int> escape = {ALLEGRO_KEY_ESCAPE};

// A fresh run whose stage counts as set up, so that its passes start at once instead of
// after the phrase's tiles have been revealed: for timing the loop itself.
void reset_with_table_ready()
{
    bench_reset();
    stage_prepared = 1;
}

}  // namespace

TEST(main_loop, escape_held_ends_the_game_one_pass_after_a_poll_sees_it)
{
    reset_with_table_ready();
    bench_hold(0.050, 0, 0);
    bench_hold(1.000, 0, 0, 0, escape);
    EXPECT_EQ(bench_run_game(), 0);
    // The poll at 50 ms reads Escape; the next pass, 1 ms later, tests it and ends.
    EXPECT_NEAR(bench_tape_time(), 0.051, 0.0005);
    EXPECT_EQ(bench_stray_draws(), 0);
    EXPECT_EQ(display, nullptr);
}

TEST(main_loop, a_pass_presents_one_frame_and_sleeps_one_millisecond)
{
    reset_with_table_ready();
    int polls = 0, first_frame = 0, last_frame = 0;
    double first_time = 0, last_time = 0;
    bench_player([&](tape_step& step) {
        if (++polls == 1)
            first_frame = bench_frames(), first_time = bench_now();
        if (polls == 101)
            last_frame = bench_frames(), last_time = bench_now();
        // The pointer moves a pixel at every poll, over the board: every pass has new
        // input to show, so none of them rests without drawing.
        step.x = 200 + polls;
        step.y = 200;
        step.keys = polls > 101 ? escape : std::vector<int>{};
        return true;
    });
    bench_run_game();
    EXPECT_EQ(last_frame - first_frame, 100);
    EXPECT_NEAR(last_time - first_time, 0.100, 1e-9);
}

TEST(main_loop, the_tape_running_out_names_what_was_waiting)
{
    reset_with_table_ready();
    bench_hold(0.020, 0, 0);
    std::string message = run_until_tape_end();
    EXPECT_NE(message.find("poll_input"), std::string::npos) << message;
    EXPECT_NE(message.find("run_game"), std::string::npos) << message;
    EXPECT_NE(message.find("tape 0.020 s"), std::string::npos) << message;
}

TEST(main_loop, f11_switches_to_full_screen_once_and_keeps_the_game)
{
    bench_reset();
    score[1][2] = 700;
    player = 1;
    stage = 3;
    stage_prepared = 1;
    wheel_angle = 126;
    bench_hold(0.010, 0, 0);
    bench_hold(0.030, 0, 0, 0, {ALLEGRO_KEY_F11});
    bench_hold(0.010, 0, 0);
    bench_hold(0.010, 0, 0, 0, {ALLEGRO_KEY_F11});
    bench_hold(1.000, 0, 0, 0, escape);
    EXPECT_EQ(bench_run_game(), 0);
    std::vector<display_mode> expected = {mode_windowed, mode_fullscreen};
    EXPECT_EQ(bench_displays(), expected);
    EXPECT_EQ(fullscreen_switch, 1);
    EXPECT_EQ(score[1][2], 700);
    EXPECT_EQ(player, 1);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(wheel_angle, 126);
    EXPECT_EQ(bench_stray_draws(), 0);
}

TEST(main_loop, f11_before_the_stage_is_prepared_still_prepares_it)
{
    bench_reset();
    bench_hold(0.010, 0, 0, 0, {ALLEGRO_KEY_F11});
    run_until_tape_end();
    EXPECT_EQ(bench_displays().size(), 2u);
    EXPECT_EQ(stage_prepared, 1);
}

TEST(main_loop, enter_starts_one_new_game_only_on_the_results_screen)
{
    struct { int stage; int expected_stage; } cases[] = {{6, 1}, {3, 3}};
    for (auto c : cases) {
        bench_reset();
        stage = c.stage;
        stage_prepared = 1;
        score[2][5] = 900;
        player = 2;
        bench_hold(0.010, 0, 0);
        bench_hold(0.050, 0, 0, 0, {ALLEGRO_KEY_ENTER});
        run_until_tape_end();
        EXPECT_EQ(stage, c.expected_stage) << "Enter at stage " << c.stage;
        EXPECT_EQ(stage_prepared, 1) << "Enter at stage " << c.stage;
        bool new_game = c.stage == 6;
        EXPECT_EQ(score[2][5], new_game ? 0 : 900) << "Enter at stage " << c.stage;
        EXPECT_EQ(player, new_game ? 0 : 2) << "Enter at stage " << c.stage;
    }
}

TEST(main_loop, the_exit_button_needs_the_primary_button_alone)
{
    struct { int buttons; bool ends; } cases[] = {{1, true}, {3, false}, {2, false}, {0, false}};
    for (auto c : cases) {
        reset_with_table_ready();
        bench_hold(0.010, 0, 0);
        bench_hold(0.050, 80, 580, c.buttons);
        if (c.ends) {
            EXPECT_EQ(bench_run_game(), 0);
            // Read at 10 ms, zone and button of that reading at 11 ms: the pass ends.
            EXPECT_NEAR(bench_tape_time(), 0.011, 0.0005);
        } else {
            run_until_tape_end();
        }
    }
}

TEST(main_loop, the_hit_mask_decides_whether_the_wheel_is_under_the_pointer)
{
    struct { int x, y; bool on_wheel; } cases[] = {
        {702, 512, true},   // the wheel's centre
        {702, 400, true},   // inside the rim, above the centre
        {565, 375, false},  // the wheel corner's top left, outside the disc
        {300, 200, false},  // the board
    };
    for (auto c : cases) {
        reset_with_table_ready();
        bench_hold(0.020, c.x, c.y);
        run_until_tape_end();
        EXPECT_EQ(wheel_hover > 0, c.on_wheel) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(main_loop, the_wheel_shows_undimmed_only_under_the_pointer)
{
    unsigned char plain[3], dimmed[3];
    for (int hovered = 0; hovered < 2; hovered++) {
        reset_with_table_ready();
        bench_hold(0.020, hovered ? 702 : 300, hovered ? 512 : 200);
        run_until_tape_end();
        unsigned char* out = hovered ? plain : dimmed;
        al_unmap_rgb(al_get_pixel(bench_screen(), 702, 440), &out[0], &out[1], &out[2]);
    }
    // The overlay keeps 225/255 of the wheel's colour.
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(dimmed[c], plain[c] * 225 / 255, 2) << "channel " << c;
    EXPECT_GT(plain[0] + plain[1] + plain[2], dimmed[0] + dimmed[1] + dimmed[2]);
}

TEST(main_loop, a_locked_wheel_stays_dimmed_under_the_pointer)
{
    // One tick from rest at 0 ends on an amount whatever the random number: a consonant
    // is owed and the wheel is locked, while the pointer stays where it spun the wheel.
    reset_with_table_ready();
    phrase = remaining_phrase = "KOTA";
    bench_hold(0.010, 702, 512);
    bench_hold(0.005, 702, 512, 1);
    // The spin outlasts the tape; then a few passes with the button up.
    int passes = 0;
    bench_player([&](tape_step& step) {
        step = tape_step{0, 702, 512, 0, {}};
        return ++passes <= 3;
    });
    run_until_tape_end();
    ASSERT_EQ(wheel_locked, 1);
    ASSERT_GT(prize, 0);
    ASSERT_GT(wheel_hover, 0);
    // The screen's wheel, against the wheel at its angle under the overlay alone.
    EXPECT_LE(bench_drawn_difference(bench_screen(), 652, 430, 100, 40, [] {
                  draw_wheel();
                  draw_wheel_overlay();
              }),
              2);
}

TEST(main_loop, the_board_is_drawn_from_the_sprite_sheet_every_pass)
{
    reset_with_table_ready();
    bench_hold(0.005, 0, 0);
    run_until_tape_end();
    // Every cell holds the empty tile; compare its inside, where the tile is opaque.
    for (int k : {1, 12, 37, 48})
        EXPECT_LE(bench_region_difference(bench_screen(), cell_x[k] + 8, cell_y[k] + 8,
                                          sprite_sheet, 8, 8, 34, 46), 1) << "cell " << k;
}

TEST(main_loop, the_same_tape_and_seed_play_the_same_game)
{
    // From the title through the table's set-up and the reveal of a phrase to a few passes
    // with the pointer on the wheel and a letter key; then Escape.
    unsigned hashes[2];
    int frames[2];
    double times[2];
    std::string phrases[2];
    for (int run = 0; run < 2; run++) {
        bench_reset(7);
        bench_hold(0.005, 300, 200);
        int decisions = 0;
        bench_player([&](tape_step& step) {
            decisions++;
            step.x = decisions < 10 ? 702 : 100;
            step.y = decisions < 10 ? 512 : 470;
            step.keys = decisions < 20 ? std::vector<int>{} : escape;
            return true;
        });
        bench_run_game();
        hashes[run] = bench_hash(bench_screen());
        frames[run] = bench_frames();
        times[run] = bench_now();
        phrases[run] = phrase;
    }
    EXPECT_FALSE(phrases[0].empty());
    EXPECT_EQ(phrases[0], phrases[1]);
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(times[0], times[1]);
}

TEST(main_loop, a_player_takes_over_from_the_tape_and_can_end_the_game)
{
    reset_with_table_ready();
    bench_hold(0.005, 300, 200);
    int decisions = 0;
    bench_player([&](tape_step& step) {
        decisions++;
        step.x = 80;  // "WYJŚCIE"
        step.y = 580;
        step.buttons = decisions >= 3 ? 1 : 0;
        return true;
    });
    EXPECT_EQ(bench_run_game(), 0);
    // Asked at the polls at 5, 6 and 7 ms; the press read at 7 ms acts at 8 ms.
    EXPECT_EQ(decisions, 4);
    EXPECT_NEAR(bench_tape_time(), 0.008, 0.0005);
}

TEST(main_loop, a_run_that_passes_its_time_limit_is_stopped)
{
    bench_reset();
    bench_time_limit(0.05);
    bench_player([](tape_step&) { return true; });
    try {
        bench_run_game();
        ADD_FAILURE() << "the game ended by itself";
    } catch (const bench_tape_end& end) {
        EXPECT_NE(end.message.find("time limit"), std::string::npos) << end.message;
    }
}
