// The description and info panels: up while a button is held, then the frame restored.
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "shell/shell.h"

namespace {

// One of the two panels, with its rectangle.
struct panel {
    const char* name;
    void (*show)();
    int x, y, width, height;
};

const panel panels[] = {
    {"description", show_description_screen, 90, 60, 620, 450},
    {"info", show_info_screen, 150, 150, 500, 300},
};

// A composed table with a scoreboard on it, as a pass leaves the canvas.
void compose_table()
{
    start_table(2);
    compose_backdrop();
    draw_scoreboard();
}

// True when the screen shows the panel's green frame line along its top edge.
bool screen_shows_panel(const panel& p)
{
    return count_colour(bench_screen(), p.x + 100, p.y - 2, 100, 5, {111, 222, 111}) >= 100;
}

}  // namespace

TEST(text_panels, a_released_button_shows_the_panel_for_one_frame)
{
    for (const panel& p : panels) {
        compose_table();
        ALLEGRO_BITMAP* before = snapshot(canvas);
        bench_keep_frames(2);
        mouse_state.buttons = 0;
        p.show();  // reads no input: the bench has no tape and would stop the run
        ASSERT_EQ(bench_kept_frames().size(), 2u) << p.name;
        ALLEGRO_BITMAP* shown = bench_kept_frames()[0];
        // Inside the panel, away from frame and text, the table at 75/255 of its colour.
        rgb8 was = pixel_at(before, p.x + 20, p.y + p.height - 20);
        rgb8 dark = pixel_at(shown, p.x + 20, p.y + p.height - 20);
        EXPECT_NEAR(dark.r, was.r * 75 / 255, 2) << p.name;
        EXPECT_NEAR(dark.g, was.g * 75 / 255, 2) << p.name;
        // Outside the panel nothing changes; afterwards the frame is back, exactly.
        EXPECT_EQ(same_place_difference(shown, before, 0, p.y + p.height + 4, 800, 50), 0) << p.name;
        EXPECT_EQ(bench_hash(bench_kept_frames()[1]), bench_hash(before)) << p.name;
        EXPECT_EQ(bench_hash(canvas), bench_hash(before)) << p.name;
        EXPECT_EQ(mouse_state.buttons, 0) << p.name;
        al_destroy_bitmap(before);
    }
}

TEST(text_panels, any_held_button_keeps_the_panel_up_until_all_are_released)
{
    for (const panel& p : panels)
        for (int buttons : {1, 2, 4, 3}) {
            compose_table();
            unsigned before = bench_hash(canvas);
            int reads = 0, reads_showing_panel = 0;
            // The panel's reads come without a pause, so the player counts them: the
            // button stays down for five reads and is let go at the sixth.
            bench_player([&](tape_step& step) {
                reads++;
                reads_showing_panel += screen_shows_panel(p) ? 1 : 0;
                step = {0, 400, 300, reads <= 5 ? buttons : 0, {}};
                return true;
            });
            mouse_state.buttons = buttons;  // as the poll that opened it saw it
            p.show();
            EXPECT_EQ(reads, 6) << p.name << ", buttons " << buttons;
            EXPECT_EQ(reads_showing_panel, 6) << p.name << ", buttons " << buttons;
            EXPECT_EQ(bench_frames(), 2) << p.name << ", buttons " << buttons;
            EXPECT_EQ(bench_hash(canvas), before) << p.name << ", buttons " << buttons;
            EXPECT_EQ(bench_hash(bench_screen()), before) << p.name << ", buttons " << buttons;
            EXPECT_EQ(mouse_state.buttons, 0) << p.name << ", buttons " << buttons;
            EXPECT_EQ(bench_stray_draws(), 0);
        }
}

TEST(text_panels, opened_from_the_table_it_does_not_open_again_after_the_release)
{
    // The pointer rests on INFO; the button goes down, is held, and is let go. Reads are
    // counted because the panel's reads take no time.
    bench_reset();
    int reads = 0, panel_reads = 0, reads_after_release = 0, shown_after_release = 0;
    bench_player([&](tape_step& step) {
        reads++;
        bool held = reads > 3 && reads <= 12;
        bool showing = screen_shows_panel(panels[1]);
        panel_reads += held && showing ? 1 : 0;
        if (reads > 13) {  // read 13, the release, is still the panel's own
            reads_after_release++;
            shown_after_release += showing ? 1 : 0;
        }
        step = {0, 320, 580, held ? 1 : 0, {}};
        if (reads > 40)
            step.keys = {ALLEGRO_KEY_ESCAPE};
        return reads <= 60;
    });
    int score_before = score[1][1];
    EXPECT_EQ(bench_run_game(), 0);
    EXPECT_GT(panel_reads, 3) << "the panel is up while the button is held";
    EXPECT_GT(reads_after_release, 20);
    EXPECT_EQ(shown_after_release, 0) << "the release does not open it again";
    EXPECT_EQ(score[1][1], score_before);
    EXPECT_EQ(bench_stray_draws(), 0);
}
