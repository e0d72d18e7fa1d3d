// The board and key layout, and what the stage reset clears and keeps.
#include <gtest/gtest.h>

#include "bench.h"
#include "shell/state.h"

// Compares the game's global tables and variables with fixed expectations: board positions after
// init_layout, what survives reset_stage_state, and how keys map to letters. The first two tests
// work on that shared state and so begin with bench_reset, while the last one only queries the
// letter functions. Cells and keys count from 1 throughout.
TEST(layout, cells_and_keys_sit_where_the_table_draws_them)
{
    bench_reset();
    init_layout();
    struct { int index, x, y; } cells[] = {
        {1, 114, 40}, {11, 634, 40}, {12, 62, 104}, {24, 686, 104},
        {25, 62, 168}, {37, 686, 168}, {38, 114, 232}, {48, 634, 232},
    };
    for (auto c : cells) {
        EXPECT_EQ(cell_x[c.index], c.x) << "cell " << c.index;
        EXPECT_EQ(cell_y[c.index], c.y) << "cell " << c.index;
    }
    // The corner keys fix the pitch: 40 + 15 * 28 = 460 across, 450 + 34 = 484 down.
    struct { int index, x, y; } keys[] = {{1, 40, 450}, {16, 460, 450}, {17, 40, 484}, {32, 460, 484}};
    for (auto k : keys) {
        EXPECT_EQ(key_x[k.index], k.x) << "key " << k.index;
        EXPECT_EQ(key_y[k.index], k.y) << "key " << k.index;
    }
    // Neighbouring cells leave a 2-pixel gap; no two cells share a place.
    for (int k = 1; k < cell_count; k++) {
        // Pairs that straddle two rows, such as cells 11 and 12, differ in y and are skipped.
        if (cell_y[k] == cell_y[k + 1]) {
            EXPECT_EQ(cell_x[k + 1] - cell_x[k], 52) << "cell " << k;
        }
    }
}

TEST(layout, stage_reset_clears_the_board_and_turn_but_keeps_money_and_player)
{
    bench_reset();
    // Everything gets a non-zero value first, so a zero afterwards can only come from the reset.
    for (int k = 1; k <= cell_count; k++)
        cell_kind[k] = 2, cell_letter[k] = 5, cell_fresh[k] = k;
    for (int i = 1; i <= letter_count; i++)
        letter_used[i] = 1;
    letters_enabled = wheel_locked = consonant_picks = solve_mode = 1;
    score[2][3] = 700;
    player = 2;
    stage = 4;
    stage_prepared = 1;
    wheel_angle = 90;
    prize = 250;
    phrase = remaining_phrase = "ALA";

    reset_stage_state();

    for (int k = 1; k <= cell_count; k++)
        ASSERT_TRUE(cell_kind[k] == 0 && cell_letter[k] == 0 && cell_fresh[k] == 0) << "cell " << k;
    for (int i = 1; i <= letter_count; i++)
        ASSERT_EQ(letter_used[i], 0) << "key " << i;
    EXPECT_EQ(letters_enabled + wheel_locked + consonant_picks + solve_mode, 0);
    EXPECT_EQ(score[2][3], 700);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(stage_prepared, 1);
    EXPECT_EQ(wheel_angle, 90);
    EXPECT_EQ(prize, 250);
    EXPECT_EQ(phrase, "ALA");
}

TEST(layout, letter_code_classes_every_key_as_vowel_or_consonant)
{
    int vowels = 0;
    for (int k = 1; k <= letter_count; k++) {
        EXPECT_NE(key_is_vowel(k), key_is_consonant(k)) << "key " << k;
        vowels += key_is_vowel(k);
        // Keys count from 1 but key_alphabet from 0, so key 1 must come back from key_alphabet[0].
        EXPECT_EQ(key_of_code(key_alphabet[k - 1]), k);
    }
    EXPECT_EQ(vowels, 9);
    // 0 means no key has this code.
    EXPECT_EQ(key_of_code(' '), 0);
    EXPECT_EQ(key_of_code('Q'), 0);
}
