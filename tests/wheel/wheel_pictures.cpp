// Pictures of the wheel's screens for looking at: set TREBULON_PICTURES to a folder.
#include <gtest/gtest.h>

#include <allegro5/allegro_image.h>

#include <cstdlib>
#include <string>

#include "bench.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// Sets up the wheel's screen by hand, plays one spin with the button held for 0.6 s of tape, and
// saves chosen frames, the final screen and the letter panel as PNG files. It checks nothing
// itself and is skipped unless the folder is set. The number of frames to keep must be given
// before the spin, and 200 kept frames make 199 the highest index that can be saved.
TEST(wheel_pictures, spin_frames_and_the_letter_panel)
{
    const char* folder = std::getenv("TREBULON_PICTURES");
    if (!folder)
        GTEST_SKIP() << "TREBULON_PICTURES names no folder";
    std::string out = folder;
    bench_reset(3);
    bench_start();
    al_set_target_bitmap(canvas);
    compose_backdrop();
    al_set_target_bitmap(canvas);
    al_draw_bitmap(backdrop, 0, 0, 0);
    draw_board();
    draw_wheel();
    draw_wheel_marker();
    mouse_state.buttons = 1;
    bench_hold(0.6, 702, 512, 1);
    bench_hold(60, 702, 512, 0);
    bench_keep_frames(200);
    spin_wheel();
    const std::vector<ALLEGRO_BITMAP*>& frames = bench_kept_frames();
    for (int f : {5, 19, 21, 30, 37, 60, 120, 199})
        al_save_bitmap((out + "/spin-" + std::to_string(f) + ".png").c_str(), frames[f]);
    al_save_bitmap((out + "/spin-end.png").c_str(), bench_screen());
    al_set_target_bitmap(canvas);
    letter_used[3] = letter_used[12] = letter_used[17] = letter_used[32] = 1;
    for (int pass = 0; pass < 5; pass++)
        draw_letter_panel();
    draw_prize();
    al_save_bitmap((out + "/letter-panel.png").c_str(), canvas);
}
