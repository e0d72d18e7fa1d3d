// The prize readout and the hit mask's reading outside the picture.
#include <gtest/gtest.h>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

// The columns of the readout box where the canvas differs from the backdrop, and whether
// some pixel there has the given colour.
struct ink {
    // Canvas columns, both inclusive; -1 means that no pixel differed from the backdrop.
    int left = -1, right = -1;
    bool has_colour = false;
};

// Goes through the box column by column from the left, so the first differing pixel sets left and
// the last one sets right. Differences of 1 are ignored, and one pixel of the wanted colour is
// enough, as the edges of letters may be blended.
ink find_ink(unsigned char r, unsigned char g, unsigned char b)
{
    ink found;
    for (int x = 380; x < 500; x++)
        for (int y = 410; y < 438; y++) {
            if (bench_region_difference(canvas, x, y, backdrop, x, y, 1, 1) <= 1)
                continue;
            if (found.left < 0)
                found.left = x;
            found.right = x;
            unsigned char pr, pg, pb;
            al_unmap_rgb(al_get_pixel(canvas, x, y), &pr, &pg, &pb);
            if (std::abs(pr - r) <= 1 && std::abs(pg - g) <= 1 && std::abs(pb - b) <= 1)
                found.has_colour = true;
        }
    return found;
}

}  // namespace

// The width is checked as a range of 25 pixels from min_width: for 1500, right - left must be 35
// to 59. If nothing was drawn, right stays -1 and fails the check against 490.
TEST(readout, each_field_shows_its_text_right_aligned_at_495)
{
    struct {
        int prize;
        unsigned char r, g, b;
        int min_width;
    } cases[] = {
        {1500, 200, 200, 0, 35}, {50, 200, 200, 0, 15},  {400, 200, 200, 0, 25},
        {0, 200, 200, 250, 35},  {-1, 250, 50, 0, 80},
    };
    bench_reset();
    bench_start();
    for (auto c : cases) {
        // Whatever stood in the box before, the longest text here, leaves nothing behind.
        prize = -1;
        draw_prize();
        prize = c.prize;
        draw_prize();
        ink found = find_ink(c.r, c.g, c.b);
        EXPECT_TRUE(found.has_colour) << "prize " << c.prize;
        EXPECT_GE(found.right, 490) << "prize " << c.prize;
        EXPECT_LE(found.right, 495) << "prize " << c.prize;
        EXPECT_GE(found.right - found.left, c.min_width) << "prize " << c.prize;
        EXPECT_LT(found.right - found.left, c.min_width + 25) << "prize " << c.prize;
    }
}

// The 1500 is drawn first so that there is something to wipe; a difference of 0 then means the
// bare backdrop is back.
TEST(readout, a_value_below_bankrut_only_clears_the_box)
{
    bench_reset();
    bench_start();
    prize = 1500;
    draw_prize();
    prize = -2;
    draw_prize();
    EXPECT_EQ(bench_region_difference(canvas, 380, 410, backdrop, 380, 410, 120, 28), 0);
}

TEST(readout, a_pointer_outside_the_picture_is_off_the_wheel)
{
    bench_reset();
    bench_start();
    // The picture is 800 by 600, so 800 and 600 are the first coordinates past its right and
    // bottom edges.
    struct { int x, y; } cases[] = {{-5, 512}, {702, -1}, {800, 512}, {702, 600}, {5000, 5000}};
    for (auto c : cases) {
        // A value that is not the expected 0, so the check passes only if sample_wheel_hover
        // writes the 0 itself.
        wheel_hover = 99;
        pointer_x = c.x;
        pointer_y = c.y;
        sample_wheel_hover();
        EXPECT_EQ(wheel_hover, 0) << "at (" << c.x << ", " << c.y << ")";
    }
}
