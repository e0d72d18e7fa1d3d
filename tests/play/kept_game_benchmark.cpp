// Not a test: prints what keeping the game in progress costs. A write (the game state as
// text, then the file written whole, flushed and renamed over the old one) in a state
// folder under the temporary folder, timed on the real clock; and how many writes whole
// games of random play make on the bench, beside their passes.
//   kept_game_benchmark [--games=N] [--writes=N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "keep/kept_game.h"
#include "keep/saved_game.h"
#include "keep/state_folder.h"
#include "play.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median and the largest of a set of times, in milliseconds.
void print_times(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-34s median %.3f ms, 90%% %.3f ms, largest %.3f ms\n", what,
                1000 * times[times.size() / 2], 1000 * times[times.size() * 9 / 10],
                1000 * times.back());
}

// Writes of a stage in play, each after a change of money, as a game makes them.
void time_writes(int count)
{
    bench_reset(11);
    bench_skip_pixels(true);
    bench_start();
    load_phrase();
    stage_prepared = 1;
    keep_game = 1;
    read_kept_game();
    std::vector<double> pass_times, disk_times;
    for (int i = 0; i < count; i++) {
        score[player][stage] += 50;
        auto start = std::chrono::steady_clock::now();
        keep_game_after_pass();
        pass_times.push_back(seconds_since(start));
        start = std::chrono::steady_clock::now();
        finish_keeping();
        disk_times.push_back(seconds_since(start));
    }
    std::printf("a write, %d times, in %s (%zu bytes):\n", count, saved_game_path().c_str(),
                saved_game_text(take_saved_game()).size());
    print_times("in the pass (text, hand-over)", pass_times);
    print_times("beside the game (file, flushes)", disk_times);
    shut_down();
}

// Whole games of random play, with the game kept after every pass that changed it.
void count_writes(int games)
{
    long writes = 0, passes = 0;
    int most = 0;
    for (int i = 0; i < games; i++) {
        std::error_code ignored;
        fs::remove(saved_game_path(), ignored);
        bench_reset(1 + i);
        bench_skip_pixels(true);
        bench_time_limit(1e9);
        keep_game = 1;
        random_player player(1 + i);
        long reads = 0;
        bench_player([&](tape_step& step) {
            reads++;
            return player.decide(step);
        });
        try {
            bench_run_game();
        } catch (const bench_tape_end&) {
        }
        finish_keeping();
        bench_player(nullptr);
        writes += kept_game_writes;
        most = std::max(most, kept_game_writes);
        passes += reads;
        shut_down();
    }
    std::printf("whole games of random play: %d games, %.0f writes a game (at most %d), "
                "%.0f input reads a game\n",
                games, static_cast<double>(writes) / games, most, static_cast<double>(passes) / games);
}

}  // namespace

int main(int argc, char** argv)
{
    int games = 20, write_count = 500;
    for (int i = 1; i < argc; i++) {
        if (const char* value = flag_value(argv[i], "--games"))
            games = std::atoi(value);
        else if (const char* value = flag_value(argv[i], "--writes"))
            write_count = std::atoi(value);
    }
    const fs::path home =
        fs::temp_directory_path() / ("trebulon-kept-benchmark-" + std::to_string(getpid()));
    fs::create_directories(home);
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    time_writes(write_count);
    count_writes(games);
    fs::remove_all(home);
    return 0;
}
