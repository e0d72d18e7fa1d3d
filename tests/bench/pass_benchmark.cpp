// Prints what the test bench costs in real time: main-loop passes, with the pointer moving
// or resting (a pass that rests draws nothing); the frames of a spin and a start-up, each
// with every picture drawn into memory bitmaps and with the pixel work skipped
// (bench_skip_pixels); so tapes and whole-game runs can be sized for a quick test suite.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// Real and processor seconds since a start.
struct stopwatch {
    std::chrono::steady_clock::time_point real = std::chrono::steady_clock::now();
    std::clock_t processor = std::clock();
    double real_seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - real).count();
    }
    double processor_seconds() const { return double(std::clock() - processor) / CLOCKS_PER_SEC; }
};

// Runs the game over the tape held so far, then Escape, and prints the cost per frame
// of the frames after the title (whose 80 frames are run and counted apart).
void time_frames(const char* what, bool skip)
{
    bench_hold(1.0, 300, 200, 0, {ALLEGRO_KEY_ESCAPE});
    bench_skip_pixels(skip);
    stopwatch clock;
    bench_run_game();
    const int frames = bench_frames();
    std::printf("  %-34s %6d frames  %7.3f ms a frame (%.3f ms of processor)\n", what, frames,
                1000 * clock.real_seconds() / frames, 1000 * clock.processor_seconds() / frames);
}

// The second of two start-ups, as each later game of a run meets it.
void time_start_up(bool skip)
{
    bench_reset();
    bench_skip_pixels(skip);
    start_up();
    shut_down();
    stopwatch clock;
    start_up();
    const double real = clock.real_seconds(), processor = clock.processor_seconds();
    shut_down();
    std::printf("  %-34s %7.1f ms (%.1f ms of processor)\n", "start-up, media loaded again", 1000 * real,
                1000 * processor);
}

// Runs 300 passes on a set table after the title, the pointer moving a pixel a pass or
// standing still, and prints their real cost.
void time_passes(bool moving)
{
    const int passes = 300;
    bench_reset();
    stage_prepared = 1;
    int polls = 0, first_frame = 0;
    std::chrono::steady_clock::time_point start;
    bench_player([&](tape_step& step) {
        if (++polls == 1)
            start = std::chrono::steady_clock::now(), first_frame = bench_frames();
        step.x = moving ? 100 + polls % 400 : 300;
        step.y = 200;
        step.keys = polls > passes ? std::vector<int>{ALLEGRO_KEY_ESCAPE} : std::vector<int>{};
        return true;
    });
    bench_run_game();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pointer %s: %d passes, %d frames, %.2f real s: %.3f ms a pass\n",
                moving ? "moving" : "still ", passes, bench_frames() - first_frame, seconds,
                1000 * seconds / passes);
}

}  // namespace

int main()
{
    std::printf("main-loop passes on a set table:\n");
    time_passes(true);
    time_passes(false);
    for (bool skip : {false, true}) {
        std::printf("%s:\n", skip ? "pixel work skipped" : "every pixel drawn");
        bench_reset();
        bench_hold(2.0, 300, 200);
        time_frames("title, 2 s of passes", skip);
        // After the phrase's reveal, two polls on the wheel and a release: a short charge
        // and a spin of a few hundred frames, most of the frames of this run.
        bench_reset();
        bench_hold(3.0, 702, 470);
        bench_hold(0.004, 702, 470, 1);
        bench_hold(0.3, 300, 200);
        time_frames("title, 3 s of passes, a spin", skip);
        time_start_up(skip);
    }
    return 0;
}
