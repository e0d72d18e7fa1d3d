// Prints what the test bench costs in real time: main-loop passes per second with every
// picture drawn into memory bitmaps, so tapes can be sized for a quick test suite.
#include <chrono>
#include <cstdio>

#include "bench.h"
#include "shell/state.h"

int main()
{
    const int passes = 300;
    bench_reset();
    bench_hold(passes * 0.001, 300, 200);
    bench_hold(1.0, 300, 200, 0, {ALLEGRO_KEY_ESCAPE});
    auto start = std::chrono::steady_clock::now();
    bench_run_game();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d frames, %.1f virtual s, %.2f real s: %.2f ms a frame\n", bench_frames(),
                bench_now(), seconds, 1000 * seconds / bench_frames());
    return 0;
}
