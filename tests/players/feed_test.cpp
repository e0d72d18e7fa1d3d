// The input feed's seam for a second source: a stand-in for a computer player, plugged in
// before the typist, that takes every read with its own timed schedule.
#include <gtest/gtest.h>

#include <vector>

#include "bench.h"
#include "shell/input_feed.h"
#include "shell/state.h"

namespace {

feed_schedule plan;  // the stand-in's schedule
bool planned;        // its plan has been made

// Waits a third of a second with the pointer on "WYJŚCIE", then clicks it; afterwards
// it keeps the mouse, showing the pointer where it stopped.
bool stand_in_read_mouse(ALLEGRO_MOUSE_STATE* mouse, double now)
{
    if (!planned) {
        planned = true;
        schedule_push(plan, {80, 580, 0, 1, 0.3});
        schedule_push(plan, {80, 580, 1, 1, 0});
        schedule_push(plan, {80, 580, 0, 1, 0});
    }
    if (!schedule_play(plan, mouse, now)) {
        mouse->x = 80, mouse->y = 580, mouse->buttons = 0;
    }
    return true;
}

double stand_in_next_change(double now) { return schedule_next_change(plan, now); }

const feed_source stand_in = {stand_in_read_mouse, stand_in_next_change};

// A fresh run with the stand-in plugged in before the game plugs in the typist.
void reset_with_stand_in(bool clicks)
{
    bench_reset();
    stage_prepared = 1;
    schedule_clear(plan);
    planned = !clicks;
    feed_add_source(stand_in);
}

}  // namespace

// The stand-in's click ends the game on time, while the real mouse pressing "INFO" and
// the letters typed meanwhile are never seen; the feed tells a sleeping loop when the
// stand-in's next change is due.
TEST(input_feed, a_source_before_the_typist_holds_the_mouse_on_its_own_schedule)
{
    reset_with_stand_in(true);
    std::vector<double> due;
    int foreign_zones = 0, reads = 0;
    bench_player([&](tape_step& step) {
        step = tape_step{0, 300, 583, ++reads % 2, {}, {'k'}};  // "INFO", pressed and let go
        due.push_back(feed_next_change(bench_now()));
        foreign_zones += hover_zone != 0 && hover_zone != 51;
        return true;
    });
    EXPECT_EQ(bench_run_game(), 0);
    // Shown from the first read at 0 for 0.3 s, pressed at the read at 0.3 s, acted on
    // one poll late, a pass of 1 ms later.
    EXPECT_NEAR(bench_tape_time(), 0.301, 0.0015);
    EXPECT_EQ(foreign_zones, 0);
    EXPECT_EQ(clicked_key, 0);
    ASSERT_GT(due.size(), 10u);
    EXPECT_NEAR(due[1], 0.299, 1e-6);  // asked 1 ms after the wait began
    EXPECT_NEAR(due[100], 0.200, 1e-6);
    EXPECT_NEAR(due.back(), 0, 1e-9);  // the release is due at the next read
}

// Whoever holds the mouse, the keyboard stays the player's: Escape ends the game.
TEST(input_feed, escape_stays_real_while_a_source_holds_the_mouse)
{
    reset_with_stand_in(false);
    bench_hold(0.020, 300, 200);
    bench_hold(1.000, 300, 200, 0, {ALLEGRO_KEY_ESCAPE});
    EXPECT_EQ(bench_run_game(), 0);
    EXPECT_NEAR(bench_tape_time(), 0.021, 0.0005);
}
