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
