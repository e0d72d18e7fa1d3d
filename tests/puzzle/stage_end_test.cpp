// Tests of the end of a won stage: the money, the celebration and the clearing.
#include <gtest/gtest.h>

#include <allegro5/allegro_font.h>

#include <string>
#include <vector>

#include "bench.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// A won board: the phrase "ALA MA KOTA" uncovered on row 2 (cells 12..22).
std::vector<int> lay_out_won_board()
{
    phrase = std::string(11, ' ') + "ALA MA KOTA";
    remaining_phrase = std::string(11, ' ') + "--- -- ----";
    std::vector<int> letters;
    for (int k = 1; k <= static_cast<int>(phrase.size()); k++)
        if (phrase[k - 1] != ' ') {
            cell_kind[k] = 2;
            cell_letter[k] = key_of_code(phrase[k - 1]);
            letters.push_back(k);
        }
    return letters;
}

// Largest channel difference between a cell's inside on a picture and a tile's inside.
int cell_against_tile(ALLEGRO_BITMAP* picture, int k, int kind)
{
    return bench_region_difference(picture, cell_x[k] + 3, cell_y[k] + 3, sprite_sheet,
                                   52 * kind + 3, 3, 44, 4);
}

}  // namespace

TEST(stage_end, only_the_winner_keeps_the_stage_money)
{
    bench_reset();
    bench_start();
    lay_out_won_board();
    player = 1;
    stage = 3;
    const int before[3][6] = {{0, 10, 20, 300, 40, 50}, {0, 11, 21, 700, 41, 51}, {0, 12, 22, 0, 42, 52}};
    for (int p = 0; p < 3; p++)
        for (int s = 1; s <= 5; s++)
            score[p][s] = before[p][s];
    stage_won_sequence();
    for (int p = 0; p < 3; p++)
        for (int s = 1; s <= 5; s++) {
            const int expected = s == 3 ? (p == 1 ? 700 : 0) : before[p][s];
            EXPECT_EQ(score[p][s], expected) << "player " << p << ", stage " << s;
        }
    EXPECT_EQ(player, 1);
    EXPECT_EQ(stage, 3);
}

TEST(stage_end, the_celebration_is_24_frames_at_a_tenth_with_the_fanfare)
{
    bench_reset();
    bench_start();
    const std::vector<int> letters = lay_out_won_board();
    bench_keep_frames(24);
    stage_won_sequence();
    EXPECT_EQ(bench_frames(), 24);
    EXPECT_NEAR(bench_now(), 2.4, 1e-9);
    ASSERT_EQ(bench_samples().size(), 1u);
    const played_sample& fanfare = bench_samples()[0];
    EXPECT_EQ(fanfare.sample, snd_s5);
    EXPECT_FLOAT_EQ(fanfare.gain, 1.3f);
    EXPECT_FLOAT_EQ(fanfare.speed, 0.8f);
    EXPECT_EQ(fanfare.at, 0.0);
    EXPECT_EQ(bench_stray_draws(), 0);
    // The board lies over the lights in every frame: tiles and glyphs as they were.
    const auto& kept = bench_kept_frames();
    ASSERT_EQ(kept.size(), 24u);
    for (int f : {0, 5, 23}) {
        EXPECT_LE(cell_against_tile(kept[f], 1, 0), 1) << "frame " << f;
        EXPECT_LE(cell_against_tile(kept[f], letters[0], 2), 1) << "frame " << f;
    }
    // The chase steps: frames four apart are alike, frames next to each other are not.
    EXPECT_EQ(bench_hash(kept[5]), bench_hash(kept[9]));
    EXPECT_NE(bench_hash(kept[5]), bench_hash(kept[6]));
}

TEST(stage_end, finishing_clears_the_board_tile_by_tile_and_raises_the_stage)
{
    struct stage_case {
        int stage;
        int prepared_after;  // a sixth stage is never set up: the results come instead
    };
    for (const stage_case& c : {stage_case{2, 0}, stage_case{5, 1}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        bench_reset();
        bench_start();
        const std::vector<int> letters = lay_out_won_board();
        stage = c.stage;
        stage_prepared = 1;
        player = 2;
        letters_enabled = wheel_locked = solve_mode = 1;
        letter_used[3] = 1;
        al_set_target_bitmap(canvas);
        draw_board();
        // The last prompt of the stage is still on the prompt strip.
        al_draw_text(font_medium, al_map_rgb(150, 200, 200), 263, 522, ALLEGRO_ALIGN_CENTRE,
                     "Kup samogłoskę  lub  odgadnij hasło");
        bench_keep_frames(20);
        finish_stage();
        const int n = static_cast<int>(letters.size());
        ASSERT_EQ(bench_frames(), n);
        EXPECT_NEAR(bench_now(), 0.1 * n, 1e-9);
        // Frame i has emptied the letter cells up to the i-th and no further.
        const auto& kept = bench_kept_frames();
        // The prompt is gone from the first frame on.
        EXPECT_LE(bench_region_difference(kept[0], 40, 522, backdrop, 40, 522, 450, 22), 1);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                EXPECT_LE(cell_against_tile(kept[i], letters[j], j <= i ? 0 : 2), 1)
                    << "frame " << i << ", cell " << letters[j];
        EXPECT_EQ(stage, c.stage + 1);
        EXPECT_EQ(stage_prepared, c.prepared_after);
        EXPECT_EQ(player, 2);
        for (int k = 1; k <= cell_count; k++)
            EXPECT_EQ(cell_kind[k] + cell_letter[k], 0) << "cell " << k;
        EXPECT_EQ(letter_used[3], 0);
        EXPECT_EQ(letters_enabled + wheel_locked + solve_mode, 0);
        EXPECT_EQ(bench_stray_draws(), 0);
    }
}
