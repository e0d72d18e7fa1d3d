// Whole games of random play stopped and resumed: each game is played twice under one
// seed, the game in progress kept in a state folder of the test's own. The second time,
// at random passes (and at the first pass of every kind of turn state in the game) the
// game is stopped where its file was last written: the whole game state is wiped to a
// fresh one and the game read back from the file, and play goes on. Every change of
// stage, turn, money and board must be the unstopped game's, to the results.
//   play_tests --gtest_filter=kept_game_play.* --games=200
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_system.h"
#include "game/kept_game.h"
#include "game/saved_game.h"
#include "keep/state_folder.h"
#include "play.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

int games_to_play = 20;  // --games=N, or TREBULON_KEPT_GAMES
unsigned first_seed = 1; // --seed=S: games use seeds S, S + 1, ...

// Where a turn stands when the game is stopped.
enum stop_kind { between_stages, spin, consonant_owed, free_choice, no_consonants, solving, kinds };
const char* const kind_names[kinds] = {"between stages", "spin", "consonant owed", "free choice",
                                       "no consonants", "solving"};

stop_kind kind_now()
{
    if (stage_prepared == 0)
        return between_stages;
    if (solve_mode == 1)
        return solving;
    if (letters_enabled == 0)
        return spin;
    if (consonant_picks == 0)
        return consonant_owed;
    return consonants_left == 0 ? no_consonants : free_choice;
}

// What one play of a game left: its changes in order, its results, its stops.
struct game_play {
    std::vector<std::string> changes;  // stage, turn, money, board and used keys, at each change
    std::string results;               // the money table on the results screen
    int writes = 0;
    int stops = 0;
    int kinds_stopped[kinds] = {};
    std::string failure;
};

std::string change_now()
{
    std::string text = std::to_string(stage) + "/" + std::to_string(stage_prepared) + " p" +
                       std::to_string(player) + " t" + std::to_string(letters_enabled) +
                       std::to_string(wheel_locked) + std::to_string(consonant_picks) +
                       std::to_string(solve_mode) + " w" + std::to_string(wheel_angle) + " " + phrase + " ";
    for (int p = 0; p < player_count; p++)
        for (int s = 1; s <= stage_count; s++)
            text += std::to_string(score[p][s]) + ",";
    for (int k = 1; k <= cell_count; k++)
        text += static_cast<char>('0' + cell_kind[k]);
    for (int i = 1; i <= letter_count; i++)
        text += static_cast<char>('0' + letter_used[i]);
    return text;
}

// The game stopped where its file was last written and brought back from that file
// into a fresh game state. Returns why it could not be, or an empty string.
std::string stop_and_resume(game_play& play)
{
    finish_keeping();
    std::string text;
    if (!read_state_file(saved_game_path(), &text))
        return "no file after a write";
    if (text != kept_game_text)
        return "the file is not what was last written";
    saved_game game;
    if (const char* fault = read_saved_game(text, game))
        return std::string("the game's own file was refused: ") + fault + "\n" + text;
    play.kinds_stopped[kind_now()]++;
    play.stops++;
    restore_saved_game(saved_game{});
    remaining_phrase.clear();
    std::memset(cell_letter, 0, sizeof cell_letter);
    std::memset(cell_fresh, 0, sizeof cell_fresh);
    for (std::string& name : category_names)
        name.clear();
    consonants_left = clicked_key = consonants_notice_shown = 0;
    restore_saved_game(game);
    if (saved_game_text(take_saved_game()) != text)
        return "the game read back is not the game written";
    return "";
}

game_play play_game(unsigned seed, bool stopping)
{
    game_play play;
    bench_reset(seed);
    bench_skip_pixels(true);
    bench_time_limit(1e9);
    // The last game's writes are all done before its file goes: a game that finds one
    // would be asked whether to finish it.
    finish_keeping();
    std::error_code ignored;
    fs::remove(saved_game_path(), ignored);
    keep_game = 1;
    watch_start();
    random_player player(seed);
    std::mt19937 stops(seed * 7919u + 1);
    int writes_seen = 0;
    bool kind_seen[kinds] = {};
    bench_player([&](tape_step& step) {
        // The first read after a write is the poll of the next pass.
        if (kept_game_writes != writes_seen && stopping) {
            const stop_kind kind = kind_now();
            if (!kind_seen[kind] || stops() % 4 == 0) {
                kind_seen[kind] = true;
                const std::string failure = stop_and_resume(play);
                if (!failure.empty())
                    throw watch_alarm{failure};
            }
        }
        writes_seen = kept_game_writes;
        watch_pass();
        const std::string change = change_now();
        if (play.changes.empty() || play.changes.back() != change)
            play.changes.push_back(change);
        if (stage == stage_count + 1 && play.results.empty()) {
            for (int p = 0; p < player_count; p++)
                for (int s = 1; s <= stage_count; s++)
                    play.results += std::to_string(score[p][s]) + " ";
            finish_keeping();
            if (fs::exists(saved_game_path()))
                throw watch_alarm{"the results did not remove the game in progress"};
        }
        return player.decide(step);
    });
    try {
        bench_run_game();
        play.failure = "the game ended by itself";
    } catch (const bench_tape_end& end) {
        if (!player.finished)
            play.failure = end.message;
    } catch (const watch_alarm& alarm) {
        play.failure = alarm.message;
    } catch (const bench_failure& failure) {
        play.failure = "the game stopped: " + failure.message;
    }
    play.writes = kept_game_writes;
    finish_keeping();
    bench_player(nullptr);
    shut_down();
    return play;
}

}  // namespace

TEST(kept_game_play, games_stopped_at_random_passes_go_on_as_if_never_stopped)
{
    // Memory, where there is a file system in it: the test is about what is written, and
    // flushing every write to a disk would only make it slow.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path home = base / ("trebulon-kept-play-" + std::to_string(bench_process_id()));
    fs::create_directories(home);
    bench_set_env(bench_state_variable, home.u8string().c_str());
    int stops = 0, writes = 0, kinds_stopped[kinds] = {};
    for (int i = 0; i < games_to_play; i++) {
        const unsigned seed = first_seed + i;
        const game_play whole = play_game(seed, false);
        ASSERT_EQ(whole.failure, "") << "seed " << seed << ", not stopped";
        const game_play stopped = play_game(seed, true);
        ASSERT_EQ(stopped.failure, "") << "seed " << seed << ", stopped " << stopped.stops << " times";
        EXPECT_EQ(stopped.results, whole.results) << "seed " << seed;
        EXPECT_EQ(stopped.writes, whole.writes) << "seed " << seed;
        ASSERT_EQ(stopped.changes.size(), whole.changes.size()) << "seed " << seed;
        for (size_t c = 0; c < whole.changes.size(); c++)
            ASSERT_EQ(stopped.changes[c], whole.changes[c]) << "seed " << seed << ", change " << c;
        stops += stopped.stops;
        writes += whole.writes;
        for (int k = 0; k < kinds; k++)
            kinds_stopped[k] += stopped.kinds_stopped[k];
    }
    std::printf("kept games: %d games, %d writes, stopped and resumed %d times:", games_to_play,
                writes, stops);
    for (int k = 0; k < kinds; k++)
        std::printf(" %s %d%s", kind_names[k], kinds_stopped[k], k + 1 < kinds ? "," : "\n");
    for (int k = 0; k < kinds; k++)
        EXPECT_GT(kinds_stopped[k], 0) << "never stopped at " << kind_names[k];
    fs::remove_all(home);
}

// Reads --games=N (and TREBULON_KEPT_GAMES) and --seed=S before GoogleTest's own flags.
int main(int argc, char** argv)
{
    return run_play_tests(argc, argv, "TREBULON_KEPT_GAMES", games_to_play, [](const char* arg) {
        const char* seed = flag_value(arg, "--seed");
        if (seed)
            first_seed = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
        return seed != nullptr;
    });
}
