// A whole game played through the real main loop by a simple player: five stages of
// shipped phrases, the results screen, and Enter for a new game.
#include <gtest/gtest.h>

#include "contestant.h"

TEST(whole_game, five_stages_the_results_and_a_new_game)
{
    bench_reset(2024);
    contestant player_one;
    int polls_in_stage[7] = {};
    bench_player([&](tape_step& step) {
        polls_in_stage[stage]++;
        return player_one.decide(step);
    });
    ASSERT_EQ(bench_run_game(), 0);

    EXPECT_EQ(player_one.stages_seen, 1);
    EXPECT_EQ(player_one.new_games, 1);
    for (int s = 1; s <= 6; s++)
        EXPECT_GT(polls_in_stage[s], 0) << "stage " << s << " was never played";
    // Only the winner of a stage keeps money for it, and this contestant always wins
    // with a consonant bought on an amount.
    for (int s = 1; s <= stage_count; s++) {
        int winners = 0;
        for (int p = 0; p < player_count; p++)
            winners += player_one.results[p][s] > 0;
        EXPECT_EQ(winners, 1) << "stage " << s;
    }
    // A new game starts again at stage 1 with an empty table of money.
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(stage_prepared, 1);
    for (int p = 0; p < player_count; p++)
        for (int s = 1; s <= stage_count; s++)
            EXPECT_EQ(score[p][s], 0);
    EXPECT_EQ(bench_stray_draws(), 0);
    int fanfares = 0;
    for (const played_sample& played : bench_samples())
        fanfares += played.sample == player_one.fanfare;
    EXPECT_EQ(fanfares, 5);
}
