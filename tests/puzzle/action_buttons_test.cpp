// Tests of the action buttons: lit labels, the greyed solve button, and solve mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>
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

namespace {

// A player who holds each of a list of pointer states for two polls, then lets go for
// one, and ends the run after the last; arrange runs once, at the first poll.
struct scripted_player {
    std::vector<tape_step> steps;
    std::function<void()> arrange;
    int polls = 0;

    bool operator()(tape_step& step)
    {
        if (polls == 0)
            arrange();
        const size_t index = polls / 3;
        if (index >= steps.size())
            return false;
        step = steps[index];
        if (polls % 3 == 2)
            step.buttons = 0;
        polls++;
        return true;
    }
};

// Runs the game with the player until it has played its steps.
void play(scripted_player player)
{
    bench_player(player);
    try {
        bench_run_game();
    } catch (const bench_tape_end&) {
        return;
    }
    ADD_FAILURE() << "the game ended before the player had played";
}

// The centre of letter key k.
tape_step on_key(int k) { return tape_step{0, key_x[k] + 14, key_y[k] + 17, 1, {}}; }

const tape_step on_solve_button = {0, 467, 585, 1, {}};

}  // namespace

TEST(action_buttons, before_the_spin_the_solve_button_cannot_stall_the_game)
{
    // The previous player lost the turn with no consonant left; the last spin was a
    // STOP. A click on the solve button now must leave the wheel free to spin.
    bench_reset();
    int solving_seen = 0;
    scripted_player script;
    script.arrange = [] {
        stage_prepared = 1;
        consonants_left = 0;
        prize = 0;
    };
    script.steps = {on_solve_button, on_solve_button, on_solve_button};
    bench_player([&](tape_step& step) {
        solving_seen += solve_mode + wheel_locked + letters_enabled;
        return script(step);
    });
    try {
        bench_run_game();
    } catch (const bench_tape_end&) {
    }
    EXPECT_EQ(script.polls, 9);
    EXPECT_EQ(solving_seen, 0);
    EXPECT_EQ(solve_mode + wheel_locked + letters_enabled, 0);
    EXPECT_EQ(bench_stray_draws(), 0);
}

TEST(action_buttons, a_player_solves_letter_by_letter_and_wins_the_stage_for_nothing)
{
    // Free choice after a hit on a 500 field: "KOT" with K uncovered, O and T hidden.
    bench_reset();
    scripted_player script;
    script.arrange = [] {
        stage_prepared = 1;
        player = 1;
        score[0][1] = 100;
        score[1][1] = 500;
        phrase = "KOT";
        remaining_phrase = "-OT";
        cell_kind[1] = 2;
        cell_letter[1] = key_of_code('K');
        cell_kind[2] = cell_kind[3] = 1;
        letter_used[key_of_code('K')] = 1;
        letters_enabled = 1;
        consonant_picks = 1;
        consonants_left = 1;
        prize = 500;
    };
    // The consonant T would lose the turn outside solve mode; the vowel O would cost 200.
    init_layout();
    script.steps = {on_solve_button, on_key(key_of_code('T')), on_key(key_of_code('O'))};
    play(script);
    // The stage was won by the solver, with the money he had before solving.
    EXPECT_EQ(player, 1);
    EXPECT_EQ(score[0][1], 0);
    EXPECT_EQ(score[1][1], 500);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(solve_mode, 0);
    EXPECT_EQ(bench_stray_draws(), 0);
}
