// The scoreboard: the current player's plate, number and strip, and this stage's amounts.
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "shell/shell.h"

namespace {

// Pixels of the glowing green player number in field q.
int green_number_pixels(int q)
{
    return count_pixels(canvas, 170 + 163 * q, 306, 24, 26,
                        [](rgb8 p) { return p.g > 180 && p.r < 120 && p.b < 120; });
}

}  // namespace

TEST(scoreboard, plate_number_and_strip_follow_the_player_and_the_old_ones_go)
{
    for (int p = 0; p < 3; p++) {
        start_table(2);
        compose_backdrop();
        player = (p + 1) % 3;  // the turn passes from this player to p
        draw_scoreboard();
        player = p;
        draw_scoreboard();
        for (int q = 0; q < 3; q++) {
            bool current = q == p;
            // The plate's badge left of the number, and the label strip under the plate.
            int plate = same_place_difference(canvas, backdrop, 160 + 163 * q, 303, 14, 36);
            int strip = same_place_difference(canvas, backdrop, 160 + 163 * q, 333, 163, 20);
            EXPECT_EQ(plate > 40, current) << "plate of field " << q << ", player " << p;
            EXPECT_EQ(strip > 40, current) << "strip of field " << q << ", player " << p;
            EXPECT_EQ(green_number_pixels(q) > 5, current) << "number of field " << q << ", player " << p;
        }
        EXPECT_EQ(al_get_target_bitmap(), canvas);
        EXPECT_EQ(bench_frames(), 0) << "the scoreboard does not present";
    }
}

TEST(scoreboard, shows_every_amount_of_this_stage_only)
{
    start_table(3);
    compose_backdrop();
    player = 1;
    draw_scoreboard();
    ALLEGRO_BITMAP* zeros = snapshot(canvas);
    // Each field's amount window: text ends at 298 + 163 i.
    auto window = [&](int i) { return same_place_difference(canvas, zeros, 220 + 163 * i, 305, 80, 30); };

    // A 0 is drawn too: black digits in every window, on the plate or on the backdrop.
    for (int i = 0; i < 3; i++)
        EXPECT_GT(count_colour(canvas, 220 + 163 * i, 305, 80, 30, {0, 0, 0}, 30), 10) << "field " << i;

    // Money of other stages changes nothing; this stage's money changes its own field.
    score[0][2] = 500;
    score[2][4] = 1500;
    draw_scoreboard();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(window(i), 0) << "field " << i << " with other stages' money";
    score[2][3] = -250;
    draw_scoreboard();
    EXPECT_EQ(window(0), 0);
    EXPECT_EQ(window(1), 0);
    EXPECT_GT(window(2), 40);
    // Nothing spills past the window's right end at 298 + 163 i.
    EXPECT_EQ(same_place_difference(canvas, zeros, 300 + 163 * 2, 305, 10, 30), 0);
    al_destroy_bitmap(zeros);
}

// A seat the computer plays has its own strip, drawn under its plate as the person's is,
// and every other seat keeps the person's.
TEST(scoreboard, a_computer_seat_has_its_own_strip)
{
    for (int p = 0; p < 3; p++) {
        start_table(2);
        compose_backdrop();
        player = p;
        draw_scoreboard();
        ALLEGRO_BITMAP* person = snapshot(canvas);
        computer_seat[p] = 1;
        draw_scoreboard();
        int strip = same_place_difference(canvas, backdrop, 160 + 163 * p, 333, 163, 20);
        EXPECT_GT(strip, 40) << "no strip under the plate of field " << p;
        EXPECT_GT(same_place_difference(canvas, person, 160 + 163 * p, 333, 163, 20), 40)
            << "field " << p << " shows the person's strip";
        EXPECT_EQ(same_place_difference(canvas, person, 0, 0, 800, 333), 0) << "field " << p;
        al_destroy_bitmap(person);
    }
}
