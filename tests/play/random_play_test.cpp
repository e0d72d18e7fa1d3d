// Random play at scale: whole games of random input under fixed seeds on the bench, the
// game state watched after every pass. CI plays a few hundred; by hand
//   play_tests --games=10000            (or TREBULON_RANDOM_GAMES=10000)
// and a failure is replayed with
//   play_tests --seed=S --games=1
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_system.h"
#include "play.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

int games_to_play = 300;          // --games=N, or TREBULON_RANDOM_GAMES
unsigned first_seed = 1;          // --seed=S: games use seeds S, S + 1, ...
bool draw_pixels = false;         // --pixels: draw every picture, to see what skipping saves
volatile unsigned playing_seed;   // the game in progress, for a crash's last words

// One game's outcome.
struct game_result {
    unsigned seed = 0;
    std::string failure;  // empty when the game was played through
    watch_tally tally;
    double virtual_seconds = 0;
    int frames = 0;
};

// Plays one game of seed from start-up to a new game after the results, pixels
// skipped unless asked for, and releases its media whatever happened.
game_result play_game(unsigned seed)
{
    game_result result;
    result.seed = seed;
    playing_seed = seed;
    bench_reset(seed);
    bench_skip_pixels(!draw_pixels);
    bench_time_limit(1e9);  // the watch's stuck detector decides instead
    watch_start();
    random_player player(seed);
    bench_player([&](tape_step& step) {
        watch_pass();
        return player.decide(step);
    });
    try {
        bench_run_game();
        result.failure = "the game ended, though nobody pressed Escape or clicked WYJŚCIE";
    } catch (const bench_tape_end& end) {
        if (!player.finished)
            result.failure = end.message;
    } catch (const watch_alarm& alarm) {
        result.failure = alarm.message;
    } catch (const bench_failure& failure) {
        result.failure = "the game stopped: " + failure.message;
    }
    if (result.failure.empty() && bench_stray_draws() != 0)
        result.failure = "something was drawn after a flip without choosing the canvas";
    result.tally = watch_result();
    result.virtual_seconds = bench_now();
    result.frames = bench_frames();
    bench_player(nullptr);
    shut_down();
    return result;
}

// A crash leaves no test output: its seed is written out on the way down.
void say_seed_on_crash(int signal_number)
{
    char text[160];
    int length = std::snprintf(text, sizeof text,
                               "\nrandom play crashed in the game of seed %u; replay it with "
                               "play_tests --seed=%u --games=1\n",
                               playing_seed, playing_seed);
    if (std::fwrite(text, 1, static_cast<size_t>(length), stderr) == 0) {}
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

}  // namespace

// With the sanitizers it is their report that ends the process; the seed follows it.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

TEST(random_play, whole_games_keep_every_rule_and_never_stick)
{
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback([] { say_seed_on_crash(SIGABRT); });
    else
        for (int s : bench_crash_signals())
            signal(s, say_seed_on_crash);

    const auto start = std::chrono::steady_clock::now();
    watch_tally total;
    std::vector<game_result> failures;
    game_result longest;
    double virtual_seconds = 0;
    long frames = 0;
    for (int i = 0; i < games_to_play; i++) {
        game_result game = play_game(first_seed + i);
        const watch_tally& t = game.tally;
        total.stages_won += t.stages_won;
        total.turns_passed += t.turns_passed;
        total.letters += t.letters;
        total.solves += t.solves;
        total.bankrupts += t.bankrupts;
        total.games_over += t.games_over;
        total.new_games += t.new_games;
        total.fullscreen += t.fullscreen;
        total.panels += t.panels;
        total.checks += t.checks;
        if (t.longest_still > total.longest_still)
            total.longest_still = t.longest_still;
        virtual_seconds += game.virtual_seconds;
        frames += game.frames;
        if (game.virtual_seconds > longest.virtual_seconds)
            longest = game;
        if (!game.failure.empty())
            failures.push_back(game);
    }
    const double real_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("random play: %d games (seeds %u..%u), %d played through, %d stages won, "
                "%d results screens, %d new games\n",
                games_to_play, first_seed, first_seed + games_to_play - 1,
                games_to_play - static_cast<int>(failures.size()), total.stages_won,
                total.games_over, total.new_games);
    std::printf("  %d letters uncovered, %d turns passed, %d BANKRUT, %d solves begun, "
                "%d switches to full screen, %d panel clicks, %d passes checked\n",
                total.letters, total.turns_passed, total.bankrupts, total.solves,
                total.fullscreen, total.panels, total.checks);
    std::printf("  longest game: seed %u, %.1f virtual minutes, %d frames; longest time "
                "without progress: %.1f virtual s\n",
                longest.seed, longest.virtual_seconds / 60, longest.frames, total.longest_still);
    std::printf("  %.1f virtual hours, %ld frames, in %.1f real s (%.0f ms a game)\n",
                virtual_seconds / 3600, frames, real_seconds,
                1000 * real_seconds / (games_to_play > 0 ? games_to_play : 1));
    for (const game_result& game : failures)
        ADD_FAILURE() << "seed " << game.seed << ": " << game.failure
                      << "\n  replay: play_tests --seed=" << game.seed << " --games=1";
    EXPECT_EQ(total.games_over, games_to_play - static_cast<int>(failures.size()));
}

// Reads --games=N, --seed=S and --pixels (and TREBULON_RANDOM_GAMES) before GoogleTest's
// own flags.
int main(int argc, char** argv)
{
    return run_play_tests(argc, argv, "TREBULON_RANDOM_GAMES", games_to_play, [](const char* arg) {
        if (const char* seed = flag_value(arg, "--seed"))
            first_seed = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
        else if (std::strcmp(arg, "--pixels") == 0)
            draw_pixels = true;
        else
            return false;
        return true;
    });
}
