// A whole game played through the real main loop by a simple player: five stages of
// shipped phrases, the results screen, and Enter for a new game; and a game of phrases
// from a list of the players' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "bench.h"
#include "game/options.h"
#include "shell/state.h"

namespace {

// The centre of letter key k, of the solve button, and a point on the wheel's disc.
void point_at_key(tape_step& step, int k)
{
    step.x = key_x[k] + 14;
    step.y = key_y[k] + 17;
}

// A hidden letter of the phrase: a consonant when one is owed, any letter when solving.
int hidden_key(bool consonant)
{
    for (char c : remaining_phrase) {
        int k = key_of_code(c);
        if (k != 0 && letter_used[k] == 0 && (!consonant || key_is_consonant(k)))
            return k;
    }
    return 0;
}

// Plays like a quick, well-informed contestant: a short spin, one consonant that is in
// the phrase, then the solve button and the rest of the letters. Every click is held for
// two polls, since a zone and its button are read one poll late, then let go.
struct contestant {
    int presses = 0;                                // polls the button has been held so far
    int stages_seen = 0;                            // results screens reached
    int new_games = 0;                              // Enter presses that started a new game
    int results[player_count][stage_count + 1] = {};  // the money as the results screen showed it
    ALLEGRO_SAMPLE* fanfare = nullptr;              // the won-stage sample, while it is loaded

    bool decide(tape_step& step)
    {
        step.keys.clear();
        step.buttons = 0;
        fanfare = snd_s5;
        if (stage == 6) {
            if (!stages_seen)
                std::copy(&score[0][0], &score[0][0] + sizeof score / sizeof(int), &results[0][0]);
            stages_seen = 1;
            step.keys = {ALLEGRO_KEY_ENTER};
            return true;
        }
        if (stages_seen && stage_prepared) {
            new_games = 1;
            step.keys = {ALLEGRO_KEY_ESCAPE};
            return true;
        }
        if (letters_enabled == 0 && wheel_locked == 0) {
            step.x = 702, step.y = 470;  // on the wheel
        } else if (solve_mode == 1 || consonant_picks == 1 || consonants_left == 0) {
            if (solve_mode == 0)
                step.x = 450, step.y = 583;  // "Odgaduję hasło"
            else
                point_at_key(step, hidden_key(false));
        } else {
            point_at_key(step, hidden_key(true));
        }
        // Press for two polls, release for one: a spin then charges a single tick.
        presses = (presses + 1) % 3;
        step.buttons = presses == 0 ? 0 : 1;
        return true;
    }
};

}  // namespace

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
