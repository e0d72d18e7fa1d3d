// The scoreboard across the middle of the table: the money the turn rules pay, drawn by
// the puzzle's own passes and by the screens above it.
#include <allegro5/allegro_font.h>

#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <string>

std::string fit_text(const ALLEGRO_FONT* font, const std::string& text, int width)
{
    if (al_get_text_width(font, text.c_str()) <= width)
        return text;
    std::string kept = text;
    while (!kept.empty()) {
        // Drops the last character, with every continuation byte of UTF-8 it has.
        do
            kept.pop_back();
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xc0) == 0x80);
        if (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xc0) == 0xc0)
            kept.pop_back();
        while (!kept.empty() && kept.back() == ' ')
            kept.pop_back();
        const std::string shortened = kept + "…";
        if (al_get_text_width(font, shortened.c_str()) <= width)
            return shortened;
    }
    return "…";
}

// A seat's own name on its strip: the strip's pill with its label wiped by stretching a
// column of the pill's own gradient over it, then the name, light on the red and the blue
// pill and dark on the gold one, which keeps them well over 4.5:1 against every shade.
ALLEGRO_COLOR seat_name_ink(int p)
{
    return p == 1 ? al_map_rgb(20, 12, 0) : al_map_rgb(255, 255, 255);
}

static void draw_seat_name(int p)
{
    const int x = 160 + 163 * p;
    al_draw_scaled_bitmap(sprite_sheet, name_ground_x + 163 * p, name_ground_y, 1, name_ground_height, x + 32,
                          340, 90, name_ground_height, 0);
    al_draw_text(font_small, seat_name_ink(p), x + 77, 338, ALLEGRO_ALIGN_CENTRE,
                 fit_text(font_small, seat_names[p], 88).c_str());
}

// Redrawn whole from the game state each time: the backdrop copy erases the last
// player's plate and every amount. Draws into the current target. Amounts exist for
// stages 1..5 only, so beyond them nothing is drawn and the strip stays as it was. A seat
// the computer plays has its own label strip, "KOMPUTER", in a row of the sheet of its own;
// a seat with a name of its own has it written over its strip.
void draw_scoreboard()
{
    if (stage < 1 || stage > stage_count)
        return;
    int p = player;
    repaint_from_backdrop(160, 303, 480, 50);
    al_draw_bitmap_region(sprite_sheet, 730, 290, 154, 36, 160 + 163 * p, 303, 0);
    al_draw_textf(font_large, al_map_rgb(20, 240, 20), 174 + 163 * p, 308, 0, "%d", p + 1);
    const int label_y = computer_seat[p] ? 190 : 470, label_x = computer_seat[p] ? 700 : 0;
    al_draw_bitmap_region(sprite_sheet, label_x + 163 * p, label_y, 163, 25, 160 + 163 * p, 333, 0);
    if (!computer_seat[p] && !seat_names[p].empty())
        draw_seat_name(p);
    for (int i = 0; i < player_count; i++)
        al_draw_textf(font_large, al_map_rgb(0, 0, 0), 298 + 163 * i, 309, ALLEGRO_ALIGN_RIGHT,
                      " %d", score[i][stage]);
}
