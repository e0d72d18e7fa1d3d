// A whole game played through the real main loop by a simple player: five stages of
// shipped phrases, the results screen, and Enter for a new game; and a game of phrases
// from a list of the players' own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "bench.h"
#include "contestant.h"
#include "game/options.h"
#include "shell/state.h"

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

TEST(whole_game, a_list_of_two_categories_gives_only_its_phrases_and_none_twice_in_a_game)
{
    // Five phrases in each category: a game of five stages never runs out of new ones.
    const std::string list = testing::TempDir() + "/trebulon-own-phrases.txt";
    std::ofstream(list, std::ios::binary)
        << "# Miejsca i cytaty\n[Miejsce]\nRzym\nParyż\nKraków\nZakopane\nHel\n\n"
           "[CYTAT]\nByć albo nie być\nKości zostały rzucone\nA jednak się kręci\n"
           "Wiem, że nic nie wiem\nMyślę, więc jestem\n";
    const std::set<std::string> listed = {
        "RZYM", "PARYz", "KRAKoW", "ZAKOPANE", "HEL", "BYc ALBO NIE BYc",
        "KOsCI ZOSTAlY RZUCONE", "A JEDNAK SIe KReCI", "WIEM zE NIC NIE WIEM", "MYsLe WIeC JESTEM"};
    // With this seed the game draws lines it has already played, and must draw again.
    {
        bench_reset(1);
        std::string arg0 = "trebulon", arg1 = "--phrases", arg2 = list;
        char* argv[] = {arg0.data(), arg1.data(), arg2.data()};
        ASSERT_EQ(read_options(3, argv), -1) << "the game would not be played";
        contestant player_one;
        std::vector<std::string> drawn;  // the first game's phrases, stage by stage
        bench_player([&](tape_step& step) {
            if (stage_prepared && stage <= stage_count && !player_one.stages_seen &&
                int(drawn.size()) < stage) {
                std::string words;
                for (char c : phrase)
                    if (c != ' ' || (!words.empty() && words.back() != ' '))
                        words += c;
                drawn.push_back(words);
                EXPECT_TRUE(category_index == 2 || category_index == 7) << category_index;
            }
            return player_one.decide(step);
        });
        ASSERT_EQ(bench_run_game(), 0);
        EXPECT_EQ(player_one.stages_seen, 1) << "the results were never shown";
        ASSERT_EQ(drawn.size(), 5u);
        for (const std::string& words : drawn)
            EXPECT_EQ(listed.count(words), 1u) << words;
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 5u)
            << "a phrase came twice in one game";
    }
}
