// The game-over frame and its results table.
#include <allegro5/allegro_font.h>

#include <string>

#include "screens/screens.h"
#include "screens_fixture.h"
#include "shell/shell.h"

namespace {

// A table of the last game's money: player 0 won nothing.
void fill_scores(const int (&amounts)[3][5])
{
    for (int p = 0; p < 3; p++)
        for (int s = 1; s <= 5; s++)
            score[p][s] = amounts[p][s - 1];
}

// The total cell of player p's row: from the "razem" column's line to the plate's edge.
int total_cell_difference(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b, int p)
{
    return same_place_difference(a, b, 432, 483 + 19 * p, 56, 17);
}

// How far the strip under the table is from showing exactly this line, gold over a
// dark shadow, centred under the table.
int winner_line_difference(const std::string& line)
{
    return bench_drawn_difference(canvas, 40, 550, 450, 20, [&] {
        al_draw_bitmap(backdrop, 0, 0, 0);
        al_draw_text(font_medium, al_map_rgb(40, 24, 0), 266, 552, ALLEGRO_ALIGN_CENTRE, line.c_str());
        al_draw_text(font_medium, al_map_rgb(255, 214, 90), 265, 551, ALLEGRO_ALIGN_CENTRE, line.c_str());
    });
}

}  // namespace

TEST(game_over, a_frame_closes_solve_mode_and_presents_itself)
{
    start_table(6);
    compose_backdrop();
    solve_mode = 1;
    draw_game_over();
    EXPECT_EQ(solve_mode, 0);
    EXPECT_EQ(bench_frames(), 1);
    EXPECT_EQ(bench_hash(bench_screen()), bench_hash(canvas));
    unsigned first = bench_hash(canvas);
    // The next frame draws the same picture again, over what the canvas holds.
    draw_game_over();
    EXPECT_EQ(bench_hash(canvas), first);
    EXPECT_EQ(bench_frames(), 2);
    EXPECT_EQ(bench_stray_draws(), 0);
    // The caption and the "Enter - to nowa gra" line.
    EXPECT_GT(same_place_difference(canvas, backdrop, 120, 111, 554, 48), 40) << "caption";
    EXPECT_GT(count_colour(canvas, 240, 217, 320, 24, {220, 220, 120}, 2), 30) << "Enter line";
}

TEST(game_over, every_cell_is_drawn_and_the_total_is_the_row_sum)
{
    start_table(6);
    compose_backdrop();
    fill_scores({{0, 0, 0, 0, 0}, {100, 200, 0, 0, 0}, {0, 0, 0, 0, 300}});
    draw_game_over();
    ALLEGRO_BITMAP* first = snapshot(canvas);
    // Every stage cell shows its amount, a 0 too, in grey.
    for (int p = 0; p < 3; p++)
        for (int s = 1; s <= 5; s++)
            EXPECT_GT(count_colour(canvas, 113 + 62 * s - 28, 485 + 19 * p, 28, 14, {155, 155, 155}, 2), 3)
                << "player " << p << ", stage " << s;
    // The totals in yellow: a 0 for the player who won nothing.
    for (int p = 0; p < 3; p++)
        EXPECT_GT(count_colour(canvas, 432, 483 + 19 * p, 56, 17, {222, 222, 111}, 2), 5) << "total " << p;

    // Rows 1 and 2 both come to 300: their totals look alike. Another split of the same
    // sums leaves every total as it was; one amount more changes its row's total.
    EXPECT_EQ(bench_region_difference(canvas, 432, 502, canvas, 432, 521, 56, 17), 0);
    fill_scores({{0, 0, 0, 0, 0}, {0, 0, 300, 0, 0}, {150, 50, 50, 0, 50}});
    draw_game_over();
    for (int p = 0; p < 3; p++)
        EXPECT_EQ(total_cell_difference(canvas, first, p), 0) << "total " << p;
    score[0][4] = 50;
    draw_game_over();
    EXPECT_GT(total_cell_difference(canvas, first, 0), 40);
    al_destroy_bitmap(first);
}

TEST(game_over, the_highest_total_is_picked_out_and_the_line_under_the_table_names_the_winner)
{
    struct {
        int amounts[3][5];
        bool picked[3];
        const char* line;
    } cases[] = {
        {{{0, 0, 0, 0, 0}, {100, 200, 0, 0, 0}, {0, 0, 0, 0, 400}}, {false, false, true}, "Wygrywa GRACZ 3!"},
        {{{300, 0, 0, 0, 0}, {0, 0, 0, 0, 300}, {0, 100, 0, 0, 0}}, {true, true, false}, "Remis!"},
        // Everybody below zero: the least loss still wins.
        {{{-200, 0, 0, 0, 0}, {0, -100, 0, 0, 0}, {0, 0, -300, 0, 0}}, {false, true, false}, "Wygrywa GRACZ 2!"},
        {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {true, true, true}, "Remis!"},
    };
    start_table(6);
    compose_backdrop();
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        fill_scores(c.amounts);
        draw_game_over();
        for (int p = 0; p < 3; p++) {
            int gold = count_colour(canvas, 432, 483 + 19 * p, 57, 17, {240, 196, 80}, 12);
            if (c.picked[p])
                EXPECT_GT(gold, 60) << "total " << p << " is picked out";
            else
                EXPECT_EQ(gold, 0) << "total " << p << " is not picked out";
        }
        EXPECT_LE(winner_line_difference(c.line), 1);
    }
    EXPECT_EQ(bench_stray_draws(), 0);
}

// The row of a seat the computer plays is labelled KOMPUTER; nothing else of the table
// changes, nor the line naming the winner unless the computer won, when it names the
// computer as the row does. (The lights round the table move frame by frame.)
TEST(game_over, a_computer_seat_has_its_own_row_label)
{
    start_table(6);
    compose_backdrop();
    fill_scores({{0, 0, 0, 0, 0}, {100, 200, 0, 0, 0}, {0, 0, 0, 0, 400}});
    draw_game_over();
    ALLEGRO_BITMAP* people = snapshot(canvas);
    computer_seat[1] = 1;
    draw_game_over();
    for (int p = 0; p < 3; p++)
        EXPECT_EQ(same_place_difference(canvas, people, 40, 483 + 19 * p, 80, 17) > 40, p == 1) << "row " << p;
    EXPECT_EQ(same_place_difference(canvas, people, 120, 460, 370, 80), 0);
    EXPECT_EQ(same_place_difference(canvas, people, 40, 545, 450, 25), 0);
    computer_seat[2] = 1;
    draw_game_over();
    EXPECT_LE(winner_line_difference("Wygrywa KOMPUTER!"), 1);
    al_destroy_bitmap(people);
}
