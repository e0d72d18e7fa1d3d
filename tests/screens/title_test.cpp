// The title sequence: its frames, its sleeps and what it leaves behind.
#include "screens/screens.h"
#include "screens_fixture.h"
#include "shell/shell.h"

TEST(title, fades_in_and_out_in_eighty_frames_and_eight_and_a_half_seconds)
{
    bench_reset();
    start_up();
    bench_keep_frames(36);
    // No tape and no player: any read of the keyboard or mouse would stop the run.
    show_title_screen();
    EXPECT_EQ(bench_frames(), 35 + 45);
    EXPECT_NEAR(bench_now(), 8.5, 1e-9);
    EXPECT_EQ(al_get_target_bitmap(), platform_backbuffer());

    // The first fade step has tint 0: the screen as the display was opened (black).
    ALLEGRO_BITMAP* first = bench_kept_frames()[0];
    EXPECT_EQ(count_colour(first, 0, 0, 800, 600, {0, 0, 0}, 0), 800 * 600);
    // The end of the fade-in shows the title line in grey on its dark bar.
    ALLEGRO_BITMAP* faded_in = bench_kept_frames()[34];
    EXPECT_GT(count_pixels(faded_in, 365, 285, 180, 22, [](rgb8 p) { return p.r > 70 && p.r == p.g; }), 30);
    EXPECT_GT(same_place_difference(faded_in, first, 250, 162, 275, 100), 40) << "the title picture";
    // The fade-out lays the swatch over the title: the last frame is close to one colour.
    rgb8 corner = pixel_at(bench_screen(), 5, 5), middle = pixel_at(bench_screen(), 400, 200);
    EXPECT_NEAR(corner.r, middle.r, 12);
    EXPECT_NEAR(corner.b, middle.b, 12);

    // The canvas is left black for the table.
    EXPECT_EQ(count_colour(canvas, 0, 0, 800, 600, {0, 0, 0}, 0), 800 * 600);
    EXPECT_EQ(bench_stray_draws(), 0);
}

TEST(title, a_slow_screen_costs_the_title_no_time)
{
    bench_reset();
    start_up();
    bench_flip_cost(0.005);
    show_title_screen();
    EXPECT_EQ(bench_frames(), 35 + 45);
    EXPECT_NEAR(bench_now(), 8.5, 1e-9);
}

TEST(title, loading_the_media_in_the_first_rest_changes_no_frame_and_no_time)
{
    std::vector<logged_frame> frames[2];
    for (int loaded_first = 0; loaded_first < 2; loaded_first++) {
        bench_reset();
        bench_log_frames();
        if (loaded_first) {
            start_up();
            show_title_screen();
        } else {
            start_up_window();
            show_title_screen(start_up_media);
        }
        frames[loaded_first] = bench_frame_log();
        shut_down();
    }
    ASSERT_EQ(frames[0].size(), 80u);
    ASSERT_EQ(frames[1].size(), 80u);
    for (size_t i = 0; i < 80; i++) {
        EXPECT_EQ(frames[0][i].hash, frames[1][i].hash) << "frame " << i;
        EXPECT_EQ(frames[0][i].at, frames[1][i].at) << "frame " << i;
    }
}
