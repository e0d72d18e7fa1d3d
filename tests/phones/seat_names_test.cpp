// Names of the seats' own on the strips, in the results and in the winner's line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bench.h"
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// The relative luminance of a colour, as the contrast ratio of readable text counts it.
double luminance(ALLEGRO_COLOR colour)
{
    auto linear = [](float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(ALLEGRO_COLOR a, ALLEGRO_COLOR b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(seat_names, a_name_stands_on_its_strip_with_4_5_to_1_against_every_shade_of_its_ground)
{
    bench_reset();
    bench_start();
    stage = 2;
    compose_backdrop();
    for (int p = 0; p < player_count; p++) {
        SCOPED_TRACE("seat " + std::to_string(p + 1));
        for (int y = 0; y < name_ground_height; y++) {
            ALLEGRO_COLOR ground = al_get_pixel(sprite_sheet, name_ground_x + 163 * p, name_ground_y + y);
            EXPECT_GE(contrast(seat_name_ink(p), ground), 4.5) << "row " << y;
        }
        // The name is drawn where GRACZ n was, and the strip is another without it.
        player = p;
        seat_names[p].clear();
        draw_scoreboard();
        const unsigned plain = bench_hash(canvas);
        seat_names[p] = "Ala";
        draw_scoreboard();
        EXPECT_NE(bench_hash(canvas), plain);
        seat_names[p].clear();
        draw_scoreboard();
        EXPECT_EQ(bench_hash(canvas), plain);
    }
}

TEST(seat_names, names_too_wide_are_shortened_and_the_winner_is_named)
{
    bench_reset();
    bench_start();
    struct {
        std::string name;
        int width;
        std::string shown;
    } cases[] = {
        {"GRACZ 1", 76, "GRACZ 1"},
        {"Ala", 88, "Ala"},
        {"WWWWWWWWWWWW", 88, ""},
        {"Żółć Łąkowska", 76, ""},
        {"", 10, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = fit_text(font_medium, c.name, c.width);
        EXPECT_LE(al_get_text_width(font_medium, shown.c_str()), c.width);
        if (!c.shown.empty() || c.name.empty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            // Shortened at a whole character, with the ellipsis after it.
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "…");
            EXPECT_EQ(c.name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
            EXPECT_NE(static_cast<unsigned char>(shown[shown.size() - 4]) & 0xc0, 0xc0);
        }
    }
    seat_names[0] = "Ala";
    score[0][1] = 500;
    score[1][2] = 300;
    EXPECT_EQ(seat_name(0), "Ala");
    EXPECT_EQ(seat_name(1), "GRACZ 2");
    EXPECT_EQ(winner_line(), "Wygrywa Ala!");
    score[1][2] = 900;
    EXPECT_EQ(winner_line(), "Wygrywa GRACZ 2!");
    computer_seat[1] = 1;
    seat_names[1] = "Ola";
    EXPECT_EQ(winner_line(), "Wygrywa KOMPUTER!");
}
