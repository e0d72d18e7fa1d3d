// The spin played on the bench: outcome, charge, pacing, schedules, Escape, meter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

// A seed whose first rand() % 5 is extra: the spin's only random number.
unsigned seed_giving(int extra)
{
    for (unsigned seed = 1;; seed++) {
        std::srand(seed);
        if (std::rand() % 5 == extra)
            return seed;
    }
}

// Brings the game up from a seed whose spin draws `extra`, with the wheel at `angle` and
// a tape that holds the button on the wheel for `ticks` ticks of the meter. From
// `escape_at` seconds of tape on (if given), Escape is held.
void prepare_spin(int angle, int ticks, int extra, double escape_at = -1)
{
    bench_reset(seed_giving(extra));
    bench_start();
    wheel_angle = angle;
    // What the main loop's poll read when it decided to spin.
    mouse_state.buttons = 1;
    mouse_state.x = 702;
    mouse_state.y = 512;
    // Tick k is followed by a test of the poll taken 30 ms x (k - 1) into the charge.
    double hold = ticks >= 41 ? 3.0 : 0.03 * (ticks - 1) - 0.015;
    if (hold > 0)
        bench_hold(hold, 702, 512, 1);
    if (escape_at >= 0) {
        bench_hold(escape_at - (hold > 0 ? hold : 0), 702, 512, 0);
        bench_hold(60, 702, 512, 0, {ALLEGRO_KEY_ESCAPE});
    } else {
        bench_hold(60, 702, 512, 0);
    }
}

// The spin's samples: clicks at gain 1.0, the knock at 0.6.
std::vector<played_sample> samples_at_gain(float gain)
{
    std::vector<played_sample> found;
    for (const played_sample& p : bench_samples())
        if (p.gain == gain)
            found.push_back(p);
    return found;
}

// Virtual time at which the input tape began: the charge's first poll.
double tape_origin() { return bench_now() - bench_tape_time(); }

}  // namespace

TEST(spin, the_wheel_rests_on_the_field_fixed_by_force_and_the_random_number)
{
    struct {
        int angle, ticks, extra;
        int angle_after, prize_after;
        const char* why;
    } cases[] = {
        {0, 1, 0, 108, 100, "one tick from rest at 0: 108 degrees to field 6"},
        {342, 1, 0, 90, -1, "past 360 from field 19 to field 5, BANKRUT"},
        {252, 1, 0, 0, 0, "the forward phase ends at 5 after the wrap; back to 0, STOP"},
        {36, 3, 2, 216, 50, "three ticks and 2 extra fields: 12 fields on to field 13"},
    };
    for (auto c : cases) {
        prepare_spin(c.angle, c.ticks, c.extra);
        spin_wheel();
        int travel = 18 * (c.ticks + 5 + c.extra);
        EXPECT_EQ(wheel_angle, c.angle_after) << c.why;
        EXPECT_EQ(prize, c.prize_after) << c.why;
        EXPECT_EQ(prize, wheel_fields[wheel_angle / 18]) << c.why;
        EXPECT_EQ(letters_enabled, 1) << c.why;
        EXPECT_EQ(wheel_locked, 1) << c.why;
        // Charge frames, T + 5 forward frames, 5 swing-back frames.
        EXPECT_EQ(bench_frames(), c.ticks + travel + 5 + 5) << c.why;
        EXPECT_EQ(bench_stray_draws(), 0) << c.why;
    }
}

TEST(spin, the_spin_clears_solve_mode_and_the_consonant_count)
{
    prepare_spin(0, 1, 0);
    solve_mode = 1;
    consonant_picks = 2;
    spin_wheel();
    EXPECT_EQ(solve_mode, 0);
    EXPECT_EQ(consonant_picks, 0);
}

TEST(spin, pacing_of_a_short_spin_clicks_on_every_field_and_knocks_at_the_stop)
{
    prepare_spin(0, 1, 0);
    spin_wheel();
    double origin = tape_origin();
    std::vector<played_sample> clicks = samples_at_gain(1.0f);
    std::vector<played_sample> knocks = samples_at_gain(0.6f);
    // Clicks on steps 6, 24, ..., 96: one per field of the travel of 108.
    ASSERT_EQ(clicks.size(), 6u);
    ASSERT_EQ(knocks.size(), 1u);
    EXPECT_EQ(bench_samples().back().gain, 0.6f);
    for (const played_sample& p : bench_samples()) {
        EXPECT_EQ(p.sample, snd_s0);
        EXPECT_EQ(p.speed, 1.0f);
    }
    // One tick: 30 ms. Step 6 comes after five waits of 9 ms; step 24 after 17 of 9 ms
    // and 6 of 10 ms (the slow-down of step 18).
    EXPECT_NEAR(clicks[0].at - origin, 0.030 + 5 * 0.009, 1e-6);
    EXPECT_NEAR(clicks[1].at - origin, 0.030 + 17 * 0.009 + 6 * 0.010, 1e-6);
    // The forward waits come to about 1.96 s, the whole spin's waits to about 2.4 s.
    double forward = knocks[0].at - origin - 0.030;
    EXPECT_NEAR(forward, 1.96, 0.005);
    EXPECT_NEAR(bench_now() - origin - 0.030, 2.4, 0.05);
}

TEST(spin, pacing_of_the_longest_spin)
{
    // 39 ticks and no extra field: T = 18 x 44 = 792.
    prepare_spin(0, 39, 0);
    spin_wheel();
    double origin = tape_origin();
    std::vector<played_sample> knocks = samples_at_gain(0.6f);
    ASSERT_EQ(knocks.size(), 1u);
    EXPECT_EQ(samples_at_gain(1.0f).size(), 44u);
    double forward = knocks[0].at - origin - 39 * 0.030;
    EXPECT_NEAR(forward, 12.6, 0.05);
    EXPECT_NEAR(bench_now() - origin - 39 * 0.030, 13.1, 0.05);
    EXPECT_EQ(wheel_angle, 792 % 360);
}

TEST(spin, each_base_delay_rule_decides_the_wait_for_the_travels_it_covers)
{
    // Steps where no slow-down or braking adds to the base delay, so the frame waits
    // exactly what the deciding rule says. Travels one field apart show each rule taking
    // over from the one before it at its threshold.
    struct step_delay {
        int step;
        float delay;
    };
    struct {
        int ticks;  // travel 18 x (ticks + 5), no extra field
        std::vector<step_delay> waits;
    } cases[] = {
        {1, {{5, 0.009f}}},                               // 108: the first nine steps
        {6, {{11, 0.009f}}},                              // 198: nothing after step 9 changes it
        {7, {{11, 0.007f}, {50, 0.007f}}},                // 216: over 200 from step 11
        {11, {{19, 0.007f}}},                             // 288
        {12, {{18, 0.007f}, {19, 0.0065f}}},              // 306: over 300 from step 19
        {17, {{17, 0.007f}, {50, 0.0065f}}},              // 396
        {18, {{10, 0.009f}, {17, 0.006f}, {50, 0.006f}}}, // 414: over 400 from step 17
        {22, {{25, 0.006f}}},                             // 486
        {23, {{24, 0.006f}, {25, 0.0055f}}},              // 504: over 500 from step 25
        {28, {{31, 0.0055f}}},                            // 594
        {29, {{31, 0.005f}}},                             // 612: over 600 from step 31
        {33, {{35, 0.005f}}},                             // 684
        {34, {{35, 0.0045f}}},                            // 702: over 700 from step 35
        {39, {{37, 0.0045f}}},                            // 792
        {40, {{37, 0.004f}, {99, 0.004f}, {100, 0.004f}}}, // 810: over 800 from step 37; kept at 100
    };
    for (auto& c : cases) {
        int travel = 18 * (c.ticks + 5);
        int last = c.waits.back().step;
        // Escape ends the spin soon after the last step looked at.
        prepare_spin(0, c.ticks, 0, 0.03 * c.ticks + 0.009 * (last + 1));
        spin_wheel();
        for (const step_delay& w : c.waits) {
            // The charge rests once a tick, then each forward step once.
            size_t at = c.ticks + w.step - 1;
            ASSERT_LT(at, bench_rests().size()) << "travel " << travel << ", step " << w.step;
            EXPECT_EQ(bench_rests()[at], static_cast<double>(w.delay))
                << "travel " << travel << ", step " << w.step;
        }
    }
}

// The timings of these tests are the design's own, worked out for these rules: they pin
// them on purpose.
static_assert(longest_charge == 41 && charge_fields == 5 && unaimed_fields == 5,
              "the spin's timings are written for a charge of 41 ticks and 5 + 0..4 fields");

TEST(spin, a_full_charge_stops_at_41_ticks_and_the_meter_drains_to_its_end)
{
    // Held for 3 s; 41 ticks and 4 extra fields: T = 900, two and a half turns.
    prepare_spin(0, 41, 4);
    spin_wheel();
    EXPECT_EQ(bench_frames(), 41 + 905 + 5);
    EXPECT_EQ(wheel_angle, 180);
    EXPECT_EQ(prize, 400);
    std::vector<played_sample> knocks = samples_at_gain(0.6f);
    ASSERT_EQ(knocks.size(), 1u);
    EXPECT_NEAR(knocks[0].at - tape_origin() - 41 * 0.030, 11.1, 0.05);
    // The bar's last tick reached x = 520; right of the label the drained meter shows
    // only the empty track, laid 392 pixels right of where the sheet holds it.
    EXPECT_LE(bench_region_difference(bench_screen(), 505, 386, sprite_sheet, 113, 421, 19, 22), 1);
    // That is the frame's own track there: the track is the same in every column.
    EXPECT_LE(bench_region_difference(sprite_sheet, 113, 421, sprite_sheet, 115, 421, 19, 22), 1);
}

TEST(spin, a_slow_screen_costs_a_full_charge_spin_no_time)
{
    // Five milliseconds a frame, as under software OpenGL: every frame is due on the
    // schedule of the designed rests, so the spin ends when it ends on a screen that
    // costs nothing, although some of its waits are shorter than a frame.
    double ended[2];
    for (int slow = 0; slow < 2; slow++) {
        prepare_spin(0, 41, 4);
        bench_flip_cost(slow ? 0.005 : 0);
        spin_wheel();
        EXPECT_EQ(bench_frames(), 41 + 905 + 5);
        EXPECT_EQ(wheel_angle, 180);
        ended[slow] = bench_now();
    }
    EXPECT_EQ(ended[1], ended[0]);
}

TEST(spin, the_charge_counts_one_tick_per_30_ms_held)
{
    for (int ticks : {1, 2, 7}) {
        prepare_spin(0, ticks, 0);
        spin_wheel();
        int travel = 18 * (ticks + 5);
        EXPECT_EQ(bench_frames(), ticks + travel + 10) << ticks << " ticks";
        EXPECT_EQ(wheel_angle, travel % 360) << ticks << " ticks";
        EXPECT_EQ(bench_stray_draws(), 0);
    }
}

TEST(spin, escape_stops_the_wheel_at_once_without_swinging_back)
{
    // Escape from 0.2 s on: the charge took 30 ms, then 9 ms frames.
    prepare_spin(0, 1, 0, 0.2);
    spin_wheel();
    double stopped = bench_tape_time();
    EXPECT_GE(stopped, 0.2);
    EXPECT_LT(stopped, 0.2 + 0.0101);
    // No rest after the stop: the spin ended at the frame that read Escape.
    ASSERT_FALSE(bench_samples().empty());
    EXPECT_EQ(bench_samples().back().gain, 0.6f);
    EXPECT_EQ(bench_samples().back().at, bench_now());
    int steps = bench_frames() - 1;
    EXPECT_EQ(wheel_angle, steps);
    EXPECT_EQ(prize, wheel_fields[(wheel_angle - 1 + 9) / 18]);
    EXPECT_EQ(letters_enabled, 1);
    EXPECT_EQ(wheel_locked, 1);
    EXPECT_TRUE(al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE));
    EXPECT_EQ(bench_stray_draws(), 0);
}

TEST(spin, entered_without_a_button_it_spins_as_one_tick_without_charging)
{
    bench_reset(seed_giving(0));
    bench_start();
    bench_hold(60, 702, 512, 0);
    spin_wheel();
    // No charge frame; 113 forward and 5 swing-back frames.
    EXPECT_EQ(bench_frames(), 113 + 5);
    EXPECT_EQ(wheel_angle, 108);
    EXPECT_EQ(prize, 100);
}

namespace {

// Whether every opaque pixel of a sheet region shows at (x, y) in a picture.
bool shows_sprite(ALLEGRO_BITMAP* picture, int sx, int sy, int x, int y)
{
    for (int j = 0; j < 27; j++)
        for (int i = 0; i < 27; i++) {
            ALLEGRO_COLOR want = al_get_pixel(sprite_sheet, sx + i, sy + j);
            if (want.a < 1.0f)
                continue;
            if (bench_region_difference(picture, x + i, y + j, sprite_sheet, sx + i, sy + j, 1, 1) > 1)
                return false;
        }
    return true;
}

// How far the readout box of a picture is from showing this prize.
int readout_difference(ALLEGRO_BITMAP* picture, int shown)
{
    int kept_prize = prize;
    int difference = bench_drawn_difference(picture, 380, 410, 120, 28, [&] {
        prize = shown;
        draw_prize();
    });
    prize = kept_prize;
    return difference;
}

}  // namespace

TEST(spin, the_marker_flicks_and_the_readout_changes_as_each_field_arrives)
{
    prepare_spin(0, 1, 0);
    bench_keep_frames(31);  // the charge frame, then forward steps 1 to 30
    spin_wheel();
    const std::vector<ALLEGRO_BITMAP*>& frames = bench_kept_frames();
    ASSERT_EQ(frames.size(), 31u);
    for (int s = 1; s <= 30; s++) {
        bool flicked = s <= 11 || (s >= 25 && s <= 29);
        EXPECT_EQ(shows_sprite(frames[s], 298, 30, 580, 368), flicked) << "step " << s;
        EXPECT_EQ(shows_sprite(frames[s], 270, 30, 579, 368), !flicked) << "step " << s;
        bool readout_changes = s == 10 || s == 28;
        bool changed =
            bench_region_difference(frames[s], 380, 410, frames[s - 1], 380, 410, 120, 28) > 0;
        EXPECT_EQ(changed, readout_changes) << "step " << s;
    }
    // It shows the field reaching the marker: from rest at 0 on STOP, the 100 of field 1
    // from step 10 on, then the 300 of field 2 from step 28.
    struct { int step, prize; } shown[] = {{10, 100}, {27, 100}, {28, 300}};
    for (auto c : shown)
        EXPECT_LE(readout_difference(frames[c.step], c.prize), 1) << "step " << c.step;
}
