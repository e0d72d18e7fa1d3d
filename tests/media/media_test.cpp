// Tests of the generated media: pictures, regions, wheel against its table, mask, samples.
#include "art.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::string media_dir;

// Starts Allegro without a display, as the tests run headless.
class media : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(al_init());
        ASSERT_TRUE(al_init_image_addon());
        ASSERT_TRUE(al_init_font_addon());
        ASSERT_TRUE(al_init_ttf_addon());
        ASSERT_TRUE(al_init_primitives_addon());
        al_install_audio(); // fails without a sound card; loading samples still needs the call
        ASSERT_TRUE(al_init_acodec_addon());
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        ASSERT_TRUE(load_art_fonts(DEJAVU_FONT_DIR));
        ALLEGRO_PATH* p = al_get_standard_path(ALLEGRO_RESOURCES_PATH);
        media_dir = std::string(al_path_cstr(p, '/')) + "media/";
        al_destroy_path(p);
    }
};

// A picture loaded and keyed as the game loads it; the unkeyed pixels go to *raw when asked.
ALLEGRO_BITMAP* load_keyed(const char* name, ALLEGRO_COLOR key, ALLEGRO_BITMAP** raw = nullptr)
{
    ALLEGRO_BITMAP* b = al_load_bitmap((media_dir + name).c_str());
    if (b && raw)
        *raw = al_clone_bitmap(b);
    if (b)
        al_convert_mask_to_alpha(b, key);
    return b;
}

struct rgba8 { unsigned char r, g, b, a; };

rgba8 pixel(ALLEGRO_BITMAP* b, int x, int y)
{
    rgba8 p;
    al_unmap_rgba(al_get_pixel(b, x, y), &p.r, &p.g, &p.b, &p.a);
    return p;
}

bool drawn(ALLEGRO_BITMAP* keyed, int x, int y) { return pixel(keyed, x, y).a != 0; }

// Counts pixels where two pictures of the same size differ, and the largest difference.
int count_differences(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b, int* largest)
{
    int n = 0;
    *largest = 0;
    for (int y = 0; y < al_get_bitmap_height(a); y++)
        for (int x = 0; x < al_get_bitmap_width(a); x++) {
            rgba8 p = pixel(a, x, y), q = pixel(b, x, y);
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            n += d > 0;
            *largest = std::max(*largest, d);
        }
    return n;
}

// The files hold exactly what the generator draws now, and keying leaves every drawn colour.
TEST_F(media, pictures_reload_with_the_colours_drawn)
{
    struct { const char* file; ALLEGRO_BITMAP* (*make)(); ALLEGRO_COLOR key; } pictures[] = {
        {"zdbA40.png", make_sprite_sheet, al_map_rgb(255, 0, 255)},
        {"kolo6.png", make_wheel, al_map_rgb(255, 0, 255)},
    };
    for (auto& p : pictures) {
        SCOPED_TRACE(p.file);
        ALLEGRO_BITMAP* raw = nullptr;
        ALLEGRO_BITMAP* keyed = load_keyed(p.file, p.key, &raw);
        ASSERT_TRUE(keyed);
        ALLEGRO_BITMAP* drawn_now = p.make();
        ASSERT_EQ(al_get_bitmap_width(raw), al_get_bitmap_width(drawn_now));
        ASSERT_EQ(al_get_bitmap_height(raw), al_get_bitmap_height(drawn_now));
        int largest;
        EXPECT_EQ(count_differences(raw, drawn_now, &largest), 0) << "largest difference " << largest;
        // Keying clears magenta only: every other pixel keeps its colour, opaque.
        for (int y = 0; y < al_get_bitmap_height(raw); y += 3)
            for (int x = 0; x < al_get_bitmap_width(raw); x += 3) {
                rgba8 r = pixel(raw, x, y), k = pixel(keyed, x, y);
                bool key = r.r == 255 && r.g == 0 && r.b == 255;
                ASSERT_EQ(k.a, key ? 0 : 255) << x << "," << y;
                if (!key) {
                    ASSERT_TRUE(k.r == r.r && k.g == r.g && k.b == r.b) << x << "," << y;
                }
            }
        al_destroy_bitmap(drawn_now);
        al_destroy_bitmap(raw);
        al_destroy_bitmap(keyed);
    }

    ALLEGRO_BITMAP* wheel = make_wheel();
    ALLEGRO_BITMAP* mask = make_hit_mask(wheel);
    ALLEGRO_BITMAP* raw = nullptr;
    ALLEGRO_BITMAP* keyed = load_keyed("kp.png", al_map_rgb(0, 0, 0), &raw);
    ASSERT_TRUE(keyed);
    ASSERT_EQ(al_get_bitmap_width(raw), 800);
    ASSERT_EQ(al_get_bitmap_height(raw), 600);
    int largest;
    EXPECT_EQ(count_differences(raw, mask, &largest), 0);
    al_destroy_bitmap(keyed);
    al_destroy_bitmap(raw);
    al_destroy_bitmap(mask);
    al_destroy_bitmap(wheel);

    // The table picture is a JPEG: close to the drawing, not exact.
    ALLEGRO_BITMAP* table = al_load_bitmap((media_dir + "t45.jpg").c_str());
    ASSERT_TRUE(table);
    ASSERT_EQ(al_get_bitmap_width(table), 800);
    ASSERT_EQ(al_get_bitmap_height(table), 600);
    ALLEGRO_BITMAP* table_now = make_table_picture();
    long total = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2) {
            rgba8 p = pixel(table, x, y), q = pixel(table_now, x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    EXPECT_LT(total / (400.0 * 300 * 3), 2.0) << "mean difference per channel";
    al_destroy_bitmap(table_now);
    al_destroy_bitmap(table);
}

// Share of a rectangle of the keyed sheet that is drawn, in percent.
int coverage(ALLEGRO_BITMAP* sheet, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            n += drawn(sheet, x, y);
    return n * 100 / (w * h);
}

// Every region lies on the sheet and is drawn where the game needs its pixels.
TEST_F(media, regions_lie_on_the_sheet_and_are_drawn)
{
    ALLEGRO_BITMAP* sheet = load_keyed("zdbA40.png", al_map_rgb(255, 0, 255));
    ASSERT_TRUE(sheet);
    int sw = al_get_bitmap_width(sheet), sh = al_get_bitmap_height(sheet);
    EXPECT_GE(sw, 1243);
    EXPECT_GE(sh, 953);
    for (int r = 0; r < sheet_region_count; r++) {
        const sheet_region& g = sheet_regions[r];
        for (int i = 0; i < g.count; i++) {
            int x = g.x + i * g.step_x;
            SCOPED_TRACE(std::string(g.name) + " copy " + std::to_string(i));
            ASSERT_GE(x, 0);
            ASSERT_LE(x + g.w, sw);
            ASSERT_LE(g.y + g.h, sh);
            EXPECT_GE(coverage(sheet, x, g.y, g.w, g.h), g.min_cover);
            if (g.solid_w) {
                EXPECT_EQ(coverage(sheet, x + g.solid_x, g.y + g.solid_y, g.solid_w, g.solid_h), 100);
            }
        }
    }
    al_destroy_bitmap(sheet);
}

// The regions the game draws in unusual ways hold up to it.
TEST_F(media, regions_survive_how_the_game_draws_them)
{
    ALLEGRO_BITMAP* sheet = load_keyed("zdbA40.png", al_map_rgb(255, 0, 255));
    ASSERT_TRUE(sheet);
    // Every column from x1 to x2 repeats column x1, apart from the pixels skip() names.
    auto same_columns = [&](int x1, int x2, int y, int h, bool (*skip)(int, int)) {
        for (int yy = y; yy < y + h; yy++) {
            rgba8 a = pixel(sheet, x1, yy);
            for (int x = x1 + 1; x < x2; x++) {
                rgba8 b = pixel(sheet, x, yy);
                if (skip(x, yy))
                    continue;
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
                    return false;
            }
        }
        return true;
    };
    auto nothing = [](int, int) { return false; };
    auto title_plate = [](int x, int y) {
        return x >= title_plate_x && x < title_plate_x + title_plate_size && y >= title_plate_y &&
               y < title_plate_y + title_plate_size;
    };
    // The spin erases the drained bar with the track taken two pixels aside. The title's
    // plate alone differs: the meter shows it as a lamp at the track's left end, which a
    // spin moves two pixels on until the table is composed again.
    EXPECT_TRUE(same_columns(5, 136, 420, 25, title_plate)) << "meter track";
    // The stage plate's end is drawn again 33 columns further on.
    EXPECT_TRUE(same_columns(175 + 90, 175 + 131, 420, 25, nothing)) << "stage plate middle";
    // Nothing is left of the pressed solve button beyond the normal one's width.
    EXPECT_EQ(coverage(sheet, 890 + 160, 341, 15, 30), 0);
    // The scoreboard erases rows 303..352: the label strips (at y 333) must end above 353,
    // a computer's as a person's.
    EXPECT_EQ(coverage(sheet, 0, 470 + 20, 489, 5), 0);
    EXPECT_EQ(coverage(sheet, computer_label_x, computer_label_y + 20, 489, 5), 0);
    // Lit frames share three columns on the sheet, and the category plate's lower rows
    // leave the tiles under it visible.
    for (int j = 1; j <= 3; j++)
        EXPECT_EQ(coverage(sheet, 310 * j, 640, 3, 313), 0) << "lit frame seam " << j;
    EXPECT_EQ(coverage(sheet, 830, 400 + 34, 220, 10), 0);
    // The spin draws the resting flapper at (579, 368) and the struck one at (580, 368),
    // and nothing repaints the table there: both must cover the very same pixels.
    for (int y = 0; y < 27; y++)
        for (int x = -1; x < 27; x++) {
            bool rest = x + 1 < 27 && drawn(sheet, 270 + x + 1, 30 + y);
            bool struck = x >= 0 && drawn(sheet, 298 + x, 30 + y);
            EXPECT_EQ(rest, struck) << "flapper pixel at table (" << 580 + x << ", " << 368 + y << ")";
        }
    // A glyph lies seamlessly on the uncovered tile: its corners are the tile's pixels.
    ALLEGRO_BITMAP* raw = al_load_bitmap((media_dir + "zdbA40.png").c_str());
    for (int k = 0; k < 32; k++)
        for (auto [cx, cy] : {std::pair{0, 0}, {33, 0}, {0, 47}, {33, 47}}) {
            rgba8 g = pixel(raw, 34 * k + cx, 500 + cy), t = pixel(raw, 104 + 7 + cx, 6 + cy);
            EXPECT_TRUE(g.r == t.r && g.g == t.g && g.b == t.b) << "glyph " << k + 1;
        }
    al_destroy_bitmap(raw);
    al_destroy_bitmap(sheet);
}

// Relative luminance of an 8-bit sRGB colour.
double luminance(int r, int g, int b)
{
    auto linear = [](int c) {
        double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// Contrast ratio of two colours, 1 to 21.
double contrast(rgba8 a, rgba8 b)
{
    double la = luminance(a.r, a.g, a.b), lb = luminance(b.r, b.g, b.b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A label strip at (x0, y0) of the sheet: the text is 11 px at y 5, centred on x 77; the
// strip's colour changes from row to row only, so column 30, left of the text, is what
// lies behind it.
void expect_strip_reads(ALLEGRO_BITMAP* sheet, const label_strip& l, int x0, int y0)
{
    SCOPED_TRACE(l.text);
    float w, top, bottom, left;
    text_box(face_sans, 11, l.text, &w, &top, &bottom, &left);
    const rgba8 ink = {l.ink[0], l.ink[1], l.ink[2], 255};
    int ink_pixels = 0;
    for (int y = (int)std::floor(5 + top); y < (int)std::ceil(5 + bottom); y++) {
        rgba8 behind = pixel(sheet, x0 + 30, y0 + y);
        EXPECT_GE(contrast(ink, behind), 4.5) << "row " << y;
        for (int x = (int)(77 - w / 2); x < (int)(77 + w / 2); x++) {
            rgba8 q = pixel(sheet, x0 + x, y0 + y);
            ink_pixels += std::abs(q.r - ink.r) + std::abs(q.g - ink.g) + std::abs(q.b - ink.b) <= 6;
        }
    }
    EXPECT_GT(ink_pixels, 40) << "the text is drawn in its table's colour";
}

// The grey title line and every label strip's text read at 4.5:1 or better on each row
// of picture behind their letters.
TEST_F(media, the_title_line_and_the_label_strips_read_at_four_and_a_half_to_one)
{
    ALLEGRO_BITMAP* sheet = load_keyed("zdbA40.png", al_map_rgb(255, 0, 255));
    ASSERT_TRUE(sheet);
    // The title line: 18 px at (365, 285) over the plate stretched to 210 x 25 from
    // (355, 285), so each plate row lies under five rows of the line.
    ALLEGRO_FONT* title_font = game_font(18);
    ASSERT_TRUE(title_font);
    int bx, by, bw, bh;
    al_get_text_dimensions(title_font, "Trebulon  v 1.1", &bx, &by, &bw, &bh);
    const rgba8 grey = {111, 111, 111, 255};
    for (int row = by / 5; row <= (by + bh - 1) / 5; row++)
        for (int x = 0; x < title_plate_size; x++) {
            double ratio = contrast(grey, pixel(sheet, title_plate_x + x, title_plate_y + row));
            EXPECT_GE(ratio, 4.5) << "title plate row " << row << ", column " << x;
        }
    // Label strips, a person's and a computer's for each seat.
    for (int p = 0; p < label_strip_count; p++) {
        expect_strip_reads(sheet, label_strips[p], label_strip_width * p, 470);
        expect_strip_reads(sheet, computer_label_strips[p], computer_label_x + label_strip_width * p,
                           computer_label_y);
    }
    al_destroy_bitmap(sheet);
}

// The title card draws only where a board tile lies over the panel at both its places on
// the table, (10, 10) and (470, 10): the board's gaps show the plain panel.
TEST_F(media, the_title_card_hides_under_the_board_tiles)
{
    ALLEGRO_BITMAP* raw = al_load_bitmap((media_dir + "zdbA40.png").c_str());
    ALLEGRO_BITMAP* sheet = load_keyed("zdbA40.png", al_map_rgb(255, 0, 255));
    ASSERT_TRUE(raw && sheet);
    ALLEGRO_BITMAP* plain = render_sprite(313, 313, draw_board_frame, -1);
    // An opaque pixel of a board tile at this table position: four rows of 13 places on a
    // 52 x 64 pitch from (62, 40), without the four corner places.
    auto under_tile = [&](int x, int y) {
        int column = (x - 62) / 52, row = (y - 40) / 64;
        if (x < 62 || y < 40 || column > 12 || row > 3)
            return false;
        if ((row == 0 || row == 3) && (column == 0 || column == 12))
            return false;
        int tx = x - 62 - 52 * column, ty = y - 40 - 64 * row;
        return tx < 50 && ty < 62 && drawn(sheet, tx, ty);
    };
    int card = 0, showing = 0;
    for (int y = 0; y < 313; y++)
        for (int x = 0; x < 313; x++) {
            rgba8 a = pixel(raw, 380 + x, y), b = pixel(plain, x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            card++;
            if (!under_tile(10 + x, 10 + y) || !under_tile(470 + x, 10 + y))
                showing++;
        }
    EXPECT_GT(card, 20000) << "the card's tiles are drawn";
    EXPECT_EQ(showing, 0) << "card pixels the table would show";
    al_destroy_bitmap(plain);
    al_destroy_bitmap(sheet);
    al_destroy_bitmap(raw);
}

// The wheel drawn as the game draws it, at a rotation in whole degrees.
ALLEGRO_BITMAP* wheel_on_table(ALLEGRO_BITMAP* wheel, int degrees)
{
    ALLEGRO_BITMAP* canvas = al_create_bitmap(800, 600);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    int w = al_get_bitmap_width(wheel), h = al_get_bitmap_height(wheel);
    al_draw_rotated_bitmap(wheel, w / 2, h / 2, wheel_centre_x, wheel_centre_y,
                           (float)(degrees * game_radians_per_degree), 0);
    return canvas;
}

// At rotation 18·k the marker points at field k, in the order of the game's table.
TEST_F(media, wheel_shows_field_k_under_the_marker_at_18k_degrees)
{
    ALLEGRO_BITMAP* wheel = load_keyed("kolo6.png", al_map_rgb(255, 0, 255));
    ASSERT_TRUE(wheel);
    // The marker sits up and to the left of the centre, 40 degrees from straight up.
    EXPECT_NEAR(marker_bearing() * 180 / ALLEGRO_PI, -40.0, 0.5);
    static const char* order[20] = {"STOP", "100", "300",  "250", "1000", "BANKRUT", "100", "250", "50", "150",
                                    "400",  "200", "50",   "300", "1500", "BANKRUT", "150", "400", "200", "500"};
    for (int k = 0; k < 20; k++) {
        EXPECT_STREQ(wheel_fields[k].label, order[k]);
        ALLEGRO_BITMAP* table = wheel_on_table(wheel, 18 * k);
        // Either side of the marker's line, clear of the label and the field edges.
        for (double side : {-6.0, 6.0})
            for (double r : {112.0, 128.0}) {
                double b = marker_bearing() + side * ALLEGRO_PI / 180;
                int x = (int)std::floor(wheel_centre_x + r * std::sin(b));
                int y = (int)std::floor(wheel_centre_y - r * std::cos(b));
                rgba8 p = pixel(table, x, y);
                const wheel_field& f = wheel_fields[k];
                EXPECT_LE(std::abs(p.r - f.r) + std::abs(p.g - f.g) + std::abs(p.b - f.b), 6)
                    << "field " << k << " at " << x << "," << y;
            }
        al_destroy_bitmap(table);
    }
    al_destroy_bitmap(wheel);
}

// The mask is the wheel's disc as drawn at (702, 512), whatever its rotation, within a pixel of the rim.
TEST_F(media, mask_agrees_with_the_wheel)
{
    ALLEGRO_BITMAP* wheel = load_keyed("kolo6.png", al_map_rgb(255, 0, 255));
    ALLEGRO_BITMAP* mask = load_keyed("kp.png", al_map_rgb(0, 0, 0));
    ASSERT_TRUE(wheel && mask);
    for (int degrees : {0, 54, 126, 342}) {
        ALLEGRO_BITMAP* table = wheel_on_table(wheel, degrees);
        int wrong = 0;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) {
                // The game reads the mask's red + green + blue; transparent reads 0.
                rgba8 m = pixel(mask, x, y);
                bool hover = m.r + m.g + m.b > 0;
                bool wheel_here = drawn(table, x, y);
                double d = std::hypot(x + 0.5 - wheel_centre_x, y + 0.5 - wheel_centre_y);
                if (hover != wheel_here && std::fabs(d - wheel_radius) > 1.0)
                    wrong++;
            }
        EXPECT_EQ(wrong, 0) << "rotation " << degrees;
        al_destroy_bitmap(table);
    }
    // The overlay region the game darkens holds the whole disc.
    EXPECT_GE(wheel_centre_x - wheel_radius, 538);
    EXPECT_GE(wheel_centre_y - wheel_radius, 348);
    al_destroy_bitmap(mask);
    al_destroy_bitmap(wheel);
}

// Every sample loads, lasts what its event needs, is heard, and stays below full scale at
// the loudest gain the game plays it with.
TEST_F(media, samples_are_short_clean_and_audible)
{
    for (const sample_recipe& s : sample_recipes) {
        SCOPED_TRACE(s.file);
        ALLEGRO_SAMPLE* spl = al_load_sample((media_dir + s.file).c_str());
        ASSERT_TRUE(spl);
        ASSERT_EQ(al_get_sample_depth(spl), ALLEGRO_AUDIO_DEPTH_INT16);
        ASSERT_EQ(al_get_sample_channels(spl), ALLEGRO_CHANNEL_CONF_1);
        unsigned n = al_get_sample_length(spl);
        double seconds = n / (double)al_get_sample_frequency(spl);
        EXPECT_GE(seconds, s.min_seconds);
        EXPECT_LE(seconds, s.max_seconds);
        const int16_t* d = (const int16_t*)al_get_sample_data(spl);
        double peak = 0, energy = 0;
        for (unsigned i = 0; i < n; i++) {
            peak = std::max(peak, std::fabs(d[i] / 32768.0));
            energy += (d[i] / 32768.0) * (d[i] / 32768.0);
        }
        EXPECT_GT(std::sqrt(energy / n), 0.02) << "too quiet";
        EXPECT_LT(peak * s.loudest_gain, 1.0) << "clips at gain " << s.loudest_gain;
        // Starts and ends at rest: no click at either end.
        EXPECT_LT(std::abs(d[0]), 300);
        EXPECT_LT(std::abs(d[n - 1]), 300);
        al_destroy_sample(spl);
    }
}

} // namespace
