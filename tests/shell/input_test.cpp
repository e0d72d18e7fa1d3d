// Hit zones at their boundaries, and the one-poll lag of pointer and buttons.
#include <gtest/gtest.h>

#include "bench.h"
#include "shell/shell.h"
#include "shell/state.h"

// The zones are written by number below, as the design numbers them, on purpose.
static_assert(zone_wheel == 50 && zone_exit == 51 && zone_description == 52 && zone_info == 53 &&
                  zone_solve == 54,
              "the design's zone numbers");

TEST(input, hit_zones_at_their_boundaries)
{
    bench_reset();
    init_layout();
    struct { int x, y, zone; } cases[] = {
        // Key 1 and its neighbours: left and top edges belong to the neighbour.
        {40, 460, 0}, {41, 460, 1}, {68, 460, 1}, {69, 460, 2},
        {41, 450, 0}, {41, 451, 1}, {41, 484, 1}, {41, 485, 17},
        {488, 518, 32}, {489, 518, 0}, {488, 519, 0}, {460, 484, 15}, {461, 485, 32},
        // The wheel corner.
        {561, 371, 50}, {560, 371, 0}, {561, 370, 0}, {799, 599, 50}, {800, 599, 0}, {799, 600, 0},
        // The bottom buttons, the gaps between them and their top and bottom edges.
        {33, 580, 51}, {32, 580, 0}, {141, 580, 51}, {142, 580, 0}, {150, 580, 0},
        {151, 580, 52}, {259, 580, 52}, {260, 580, 0}, {268, 580, 0}, {269, 580, 53},
        {377, 580, 53}, {378, 580, 0}, {386, 580, 0}, {387, 580, 54}, {546, 580, 54}, {547, 580, 0},
        {100, 570, 0}, {100, 571, 51}, {100, 595, 51}, {100, 596, 0},
        {400, 570, 0}, {400, 571, 54}, {400, 595, 54}, {400, 596, 0},
        // Off the canvas.
        {-1, 460, 0}, {-5, -5, 0}, {1000, 580, 0}, {600, 800, 0}, {0, 0, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(hit_zone(c.x, c.y), c.zone) << "at (" << c.x << ", " << c.y << ")";
}

// The panel of two rows of 16 keys, (41, 451) to (488, 518), is covered without gaps:
// every key gets one 28 x 34 area, and the keys lie where the panel shows them.
TEST(input, every_key_area_is_one_zone_without_gaps)
{
    bench_reset();
    init_layout();
    int pixels[letter_count + 1] = {};
    for (int y = 451; y <= 518; y++)
        for (int x = 41; x <= 488; x++) {
            const int zone = hit_zone(x, y);
            ASSERT_TRUE(zone >= 1 && zone <= letter_count) << "a gap at (" << x << ", " << y << ")";
            pixels[zone]++;
        }
    for (int k = 1; k <= letter_count; k++)
        EXPECT_EQ(pixels[k], 28 * 34) << "key " << k;
    struct { int x, y, key; } middles[] = {
        {55, 468, 1}, {83, 468, 2}, {475, 468, 16}, {55, 502, 17}, {251, 502, 24}, {475, 502, 32},
    };
    for (auto m : middles)
        EXPECT_EQ(hit_zone(m.x, m.y), m.key) << "at (" << m.x << ", " << m.y << ")";
}

TEST(input, zone_and_buttons_come_from_the_previous_poll)
{
    bench_reset();
    init_layout();
    // Key 3 with the primary button, then the "INFO" button with both buttons.
    bench_hold(0.010, 100, 460, 1);
    bench_hold(0.010, 300, 580, 3);

    poll_input();  // the first poll knows nothing yet
    EXPECT_EQ(hover_zone, 0);
    EXPECT_EQ(button_down, 0);
    EXPECT_EQ(pointer_x, 0);
    EXPECT_EQ(mouse_state.x, 100);

    poll_input();
    EXPECT_EQ(hover_zone, 3);
    EXPECT_EQ(button_down, 1);

    platform_rest(0.010);
    poll_input();  // reads INFO, but still reports key 3
    EXPECT_EQ(hover_zone, 3);
    EXPECT_EQ(button_down, 1);
    EXPECT_EQ(mouse_state.buttons, 3);

    poll_input();
    EXPECT_EQ(hover_zone, 53);
    EXPECT_EQ(button_down, 3);
    EXPECT_EQ(pointer_x, 300);
    EXPECT_EQ(pointer_y, 580);
}
