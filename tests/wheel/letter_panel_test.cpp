// The letter panel: plate, keys and veils, and the spin prompt.
#include <gtest/gtest.h>

#include <allegro5/allegro_primitives.h>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

// Paints the panel, the readout box and the prompt strip a colour no picture has.
void paint_marker_colour()
{
    al_set_target_bitmap(canvas);
    al_draw_filled_rectangle(0, 400, 560, 600, al_map_rgb(255, 0, 255));
}

bool is_marker_colour(int x, int y)
{
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
    return r == 255 && g == 0 && b == 255;
}

}  // namespace

TEST(letter_panel, the_plate_is_drawn_only_after_a_spin_landed_on_an_amount)
{
    struct { int prize; bool plate; } cases[] = {{100, true}, {1500, true}, {0, false}, {-1, false}};
    bench_reset();
    bench_start();
    for (auto c : cases) {
        paint_marker_colour();
        prize = c.prize;
        draw_letter_panel();
        // The plate's left margin beside the keys, away from its rounded corners.
        bool plate = bench_region_difference(canvas, 33, 470, sprite_sheet, 353, 370, 5, 30) <= 1;
        EXPECT_EQ(plate, c.plate) << "prize " << c.prize;
        EXPECT_EQ(is_marker_colour(32, 480), !c.plate) << "prize " << c.prize;
    }
}

TEST(letter_panel, used_keys_are_veiled_once_on_every_pass_and_free_keys_show_their_faces)
{
    bench_reset();
    bench_start();
    letter_used[5] = 1;
    letter_used[32] = 1;
    draw_letter_panel();
    ALLEGRO_BITMAP* first = al_clone_bitmap(canvas);
    for (int pass = 0; pass < 3; pass++)
        draw_letter_panel();
    // Key faces overlap their right and lower neighbours by a pixel or two: compare insides.
    for (int k : {1, 5, 6, 31, 32}) {
        int face = bench_region_difference(canvas, key_x[k] + 1, key_y[k] + 1, sprite_sheet,
                                           28 * (k - 1) + 1, 601, 26, 32);
        if (letter_used[k] == 1)
            EXPECT_GT(face, 20) << "key " << k << " is not veiled";
        else
            EXPECT_LE(face, 1) << "key " << k;
        EXPECT_EQ(bench_region_difference(canvas, key_x[k], key_y[k], first, key_x[k], key_y[k], 29, 36), 0)
            << "key " << k << " changed between passes";
    }
    al_destroy_bitmap(first);
}

TEST(letter_panel, the_prompt_is_written_outside_solve_mode_only)
{
    bench_reset();
    bench_start();
    for (int solving = 0; solving < 2; solving++) {
        paint_marker_colour();
        solve_mode = solving;
        draw_letter_panel();
        if (solving) {
            EXPECT_TRUE(is_marker_colour(400, 420));
            EXPECT_TRUE(is_marker_colour(45, 530));
            EXPECT_TRUE(is_marker_colour(485, 530));
            continue;
        }
        // The readout box is wiped but for its leftmost 5 pixels.
        EXPECT_TRUE(is_marker_colour(384, 420));
        EXPECT_EQ(bench_region_difference(canvas, 385, 410, backdrop, 385, 410, 120, 28), 0);
        // The prompt, right-aligned at 490, in its colour, over a clean strip.
        int right = -1;
        bool colour = false;
        for (int x = 40; x < 490; x++)
            for (int y = 522; y < 544; y++) {
                if (bench_region_difference(canvas, x, y, backdrop, x, y, 1, 1) <= 1)
                    continue;
                right = x;
                unsigned char r, g, b;
                al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
                colour = colour || (r == 200 && g == 200 && b == 122);
            }
        EXPECT_GE(right, 484);
        EXPECT_LE(right, 489);
        EXPECT_TRUE(colour);
        EXPECT_FALSE(is_marker_colour(45, 530));
    }
}
