// Prints what the test bench costs in real time: main-loop passes with every picture
// drawn into memory bitmaps, and passes that rest because nothing changed, so tapes can
// be sized for a quick test suite.
#include <chrono>
#include <cstdio>

#include "bench.h"
#include "shell/state.h"

// Runs 300 passes on a set table after the title, the pointer moving a pixel a pass or
// standing still, and prints their real cost.
static void time_passes(bool moving)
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

int main()
{
    time_passes(true);
    time_passes(false);
    return 0;
}
