// The table backdrop: furniture into the backdrop, the changing parts onto the canvas only.
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>

#include "screens/screens.h"
#include "screens_fixture.h"
#include "shell/shell.h"

namespace {

// The table picture as the media folder holds it, before any furniture.
ALLEGRO_BITMAP* plain_table_picture()
{
    int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* picture = al_load_bitmap(media_path("t45.jpg").c_str());
    al_set_new_bitmap_flags(flags);
    return picture;
}

}  // namespace

TEST(backdrop, one_stage_marker_per_stage_reached_on_the_canvas_only)
{
    for (int reached = 1; reached <= 6; reached++) {
        start_table(reached);
        compose_backdrop();
        for (int j = 0; j < 5; j++) {
            // A marker is on the canvas where the backdrop shows the bare plate.
            int difference = same_place_difference(canvas, backdrop, 132 + 16 * j, 392, 13, 13);
            if (j < reached && reached <= 5)
                EXPECT_GT(difference, 40) << "stage " << reached << ", marker " << j + 1;
            else
                EXPECT_EQ(difference, 0) << "stage " << reached << ", marker " << j + 1;
        }
    }
}

TEST(backdrop, furniture_goes_into_the_backdrop_and_the_wheel_and_keys_to_the_canvas)
{
    start_table(2);
    ALLEGRO_BITMAP* plain = plain_table_picture();
    ASSERT_NE(plain, nullptr);
    compose_backdrop();
    EXPECT_EQ(al_get_target_bitmap(), canvas);

    // Frame, category plate, meter with its label, stage plate, the three player plates,
    // the letter panel's plate and an empty tile: all in the backdrop.
    struct { const char* what; int x, y, width, height; } furniture[] = {
        {"frame", 10, 10, 313, 40},         {"category plate", 291, 7, 220, 30},
        {"meter", 400, 388, 120, 20},       {"stage plate", 35, 385, 90, 25}, 
        {"player plates", 160, 303, 480, 36}, {"panel plate", 30, 440, 470, 10},
        {"tile 30", 0, 0, 50, 62},
    };
    furniture[6].x = cell_x[30];
    furniture[6].y = cell_y[30];
    for (auto f : furniture) {
        EXPECT_GT(same_place_difference(backdrop, plain, f.x, f.y, f.width, f.height), 40) << f.what;
        EXPECT_EQ(same_place_difference(backdrop, canvas, f.x, f.y, f.width, f.height), 0) << f.what;
    }
    // The wheel and the key faces are on the canvas, not in the backdrop.
    EXPECT_GT(same_place_difference(canvas, backdrop, 650, 460, 100, 100), 40) << "wheel";
    for (int k : {1, 16, 17, 32})
        EXPECT_GT(same_place_difference(canvas, backdrop, key_x[k], key_y[k], 28, 34), 40) << "key " << k;
    al_destroy_bitmap(plain);
}

TEST(backdrop, a_repaint_brings_back_the_furniture_not_the_bare_picture)
{
    start_table(1);
    compose_backdrop();
    ALLEGRO_BITMAP* composed = snapshot(canvas);
    // The meter with "SIŁA RUCHU", the stage plate with "ETAP GRY" and the player plates.
    struct { int x, y, width, height; } strips[] = {{390, 385, 140, 28}, {35, 385, 90, 25}, {160, 303, 480, 50}};
    for (auto s : strips) {
        al_set_target_bitmap(canvas);
        al_draw_filled_rectangle(s.x, s.y, s.x + s.width, s.y + s.height, al_map_rgb(255, 0, 0));
        repaint_from_backdrop(s.x, s.y, s.width, s.height);
        EXPECT_EQ(same_place_difference(canvas, composed, s.x, s.y, s.width, s.height), 0)
            << "strip at " << s.x << ", " << s.y;
    }
    // The labels themselves are there: teal text on the meter and the stage plate, the
    // players' numbers in dark green on their plates.
    EXPECT_GT(count_colour(backdrop, 400, 388, 120, 18, {0, 155, 133}, 2), 20) << "SIŁA RUCHU";
    EXPECT_GT(count_colour(backdrop, 55, 388, 70, 18, {0, 155, 133}, 2), 20) << "ETAP GRY";
    for (int p = 0; p < 3; p++)
        EXPECT_GT(count_colour(backdrop, 170 + 163 * p, 306, 20, 24, {0, 60, 20}, 2), 5) << "player " << p + 1;
    al_destroy_bitmap(composed);
}

TEST(backdrop, composing_again_changes_only_the_category_label)
{
    start_table(3);
    category_names[2] = "PRZYSŁOWIE";
    category_index = 2;
    compose_backdrop();
    ALLEGRO_BITMAP* first = snapshot(backdrop);
    compose_backdrop();
    EXPECT_EQ(bench_hash(backdrop), bench_hash(first)) << "the same furniture drawn twice";
    EXPECT_GT(count_colour(backdrop, 291, 8, 220, 24, {250, 250, 50}, 2), 20) << "label drawn";

    category_index = 5;  // a category whose name is still empty
    compose_backdrop();
    EXPECT_EQ(count_colour(backdrop, 291, 8, 220, 24, {250, 250, 50}, 2), 0) << "old label gone";
    EXPECT_EQ(same_place_difference(backdrop, first, 0, 60, 800, 540), 0) << "below the plate";
    al_destroy_bitmap(first);
}
