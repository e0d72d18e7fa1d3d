// Tests of the action buttons: lit labels, the greyed solve button, and solve mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bench.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// Pixels of a canvas rectangle within 12 of a colour in every channel.
int pixels_near(int x0, int y0, int width, int height, int r0, int g0, int b0)
{
    int count = 0;
    for (int y = y0; y < y0 + height; y++)
        for (int x = x0; x < x0 + width; x++) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
            if (std::abs(r - r0) <= 12 && std::abs(g - g0) <= 12 && std::abs(b - b0) <= 12)
                count++;
        }
    return count;
}

// Sum of red, green and blue over the solve button's picture.
long brightness_of_solve_button()
{
    long sum = 0;
    for (int y = 570; y < 599; y++)
        for (int x = 387; x < 547; x++) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
            sum += r + g + b;
        }
    return sum;
}

// The turn flags of one moment of a turn.
struct turn_moment {
    const char* name;
    int letters_enabled, wheel_locked, consonant_picks, consonants_left;
    bool offered;  // the solve button is drawn normal, lights up and takes a click
};

const turn_moment moments[] = {
    {"spin", 0, 0, 0, 5, false},
    // After a lost turn with no consonant left: entering solve mode now would lock the
    // wheel with no letter able to be entered, so the button waits for the spin.
    {"spin, no consonants left", 0, 0, 0, 0, false},
    {"consonant owed", 1, 1, 0, 5, false},
    {"free choice", 1, 0, 1, 5, true},
    {"no consonants", 1, 0, 1, 0, true},
};

// Puts the turn in a moment, the pointer in a zone with the primary button as given,
// repaints the buttons' strip from the backdrop and draws the buttons once.
void draw_at(const turn_moment& m, int zone, int buttons)
{
    letters_enabled = m.letters_enabled;
    wheel_locked = m.wheel_locked;
    consonant_picks = m.consonant_picks;
    consonants_left = m.consonants_left;
    solve_mode = 0;
    hover_zone = zone;
    button_down = buttons;
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(0, 560, 800, 40);
    repaint_from_backdrop(40, 522, 450, 22);
    draw_action_buttons();
}

}  // namespace

TEST(action_buttons, the_label_under_the_pointer_lights_up)
{
    bench_reset();
    bench_start();
    const turn_moment spin = moments[0];
    for (int zone : {0, 51, 52, 53}) {
        draw_at(spin, zone, 0);
        for (int i = 0; i < 3; i++) {
            // The lit colour only shows on the hovered button's label.
            const int lit = pixels_near(30 + 119 * i + 10, 574, 98, 20, 220, 220, 120);
            const int normal = pixels_near(30 + 119 * i + 10, 574, 98, 20, 150, 150, 50);
            SCOPED_TRACE("zone " + std::to_string(zone) + ", button " + std::to_string(i));
            if (zone == 51 + i) {
                EXPECT_GT(lit, 20);
            } else {
                EXPECT_EQ(lit, 0);
                EXPECT_GT(normal, 20);
            }
        }
    }
    EXPECT_EQ(solve_mode, 0);
}

TEST(action_buttons, the_solve_button_is_offered_only_when_solving_can_go_on)
{
    bench_reset();
    bench_start();
    draw_at(moments[3], 0, 0);
    const long normal = brightness_of_solve_button();
    for (const turn_moment& m : moments) {
        SCOPED_TRACE(m.name);
        // Greyed or not, with the pointer elsewhere.
        draw_at(m, 0, 0);
        if (m.offered)
            EXPECT_EQ(brightness_of_solve_button(), normal);
        else
            EXPECT_LT(brightness_of_solve_button(), normal * 8 / 10);
        // Under the pointer: lit or not, without a click.
        draw_at(m, 54, 0);
        EXPECT_EQ(pixels_near(390, 574, 154, 20, 120, 220, 220) > 20, m.offered);
        EXPECT_EQ(solve_mode, 0);
        // A click: solve mode or nothing at all.
        draw_at(m, 54, 1);
        EXPECT_EQ(solve_mode, m.offered ? 1 : 0);
        EXPECT_EQ(wheel_locked, m.offered ? 1 : m.wheel_locked);
        EXPECT_EQ(consonant_picks, m.offered ? 0 : m.consonant_picks);
        EXPECT_EQ(pixels_near(100, 522, 330, 22, 220, 220, 120) > 50, m.offered);
        // A secondary or combined button never clicks.
        draw_at(m, 54, 3);
        EXPECT_EQ(solve_mode, 0);
    }
    EXPECT_EQ(bench_stray_draws(), 0);
}

TEST(action_buttons, solve_mode_draws_its_prompt_and_holds_the_wheel_every_pass)
{
    bench_reset();
    bench_start();
    draw_at(moments[3], 54, 1);
    ASSERT_EQ(solve_mode, 1);
    // A letter click in between (turn rules) leaves the flags as it likes; the next
    // pass of the buttons locks the wheel again and owes no consonant.
    wheel_locked = 0;
    consonant_picks = 1;
    hover_zone = 5;
    button_down = 0;
    draw_action_buttons();
    EXPECT_EQ(wheel_locked, 1);
    EXPECT_EQ(consonant_picks, 0);
    // The pressed button with its lit label, and the prompt with its shadow.
    EXPECT_GT(pixels_near(390, 574, 154, 20, 220, 220, 120), 20);
    EXPECT_GT(pixels_near(100, 522, 330, 22, 220, 220, 120), 50);
    EXPECT_GT(pixels_near(100, 522, 330, 22, 0, 88, 88), 20);
    // The strip of messages, notice and prize readout is repainted from the backdrop.
    EXPECT_LE(bench_region_difference(canvas, 50, 410, backdrop, 50, 410, 450, 28), 0);
}

TEST(action_buttons, the_results_screen_never_shows_solve_mode)
{
    bench_reset();
    bench_start();
    stage = 6;
    solve_mode = 1;
    wheel_locked = 0;
    consonant_picks = 1;
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(40, 522, 450, 22);
    draw_action_buttons();
    EXPECT_EQ(wheel_locked, 0);
    EXPECT_EQ(consonant_picks, 1);
    EXPECT_EQ(pixels_near(100, 522, 330, 22, 220, 220, 120), 0);
}
