// Previews for looking at the media: a labelled contact sheet and the table as the game composes it.
#include "art.h"
#include "base/letters.h"

#include <allegro5/allegro_primitives.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What the previews draw from: the media as the game holds them after loading.
ALLEGRO_BITMAP* sheet;
ALLEGRO_BITMAP* wheel;
ALLEGRO_BITMAP* mask;
// The table picture with the fixed furniture painted in by compose_backdrop. repaint takes from it
// whatever has to reappear under changing parts.
ALLEGRO_BITMAP* backdrop;
// The three fonts are borrowed from game_font's cache and are not destroyed here.
ALLEGRO_FONT* font_small;
ALLEGRO_FONT* font_medium;
ALLEGRO_FONT* font_large;

// Cells run from 1 to 48 and keys from 1 to 32; element 0 is not used.
int cell_x[49], cell_y[49], key_x[33], key_y[33];

// The board and key layout of the game.
void init_layout()
{
    int k = 1;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 13; c++) {
            // The top and bottom rows lack their end columns, so the rows hold 11, 13, 13 and 11
            // cells and begin at 1, 12, 25 and 38, the numbers lay_phrase starts from.
            if ((r == 0 || r == 3) && (c == 0 || c == 12))
                continue;
            cell_x[k] = 62 + 52 * c, cell_y[k] = 40 + 64 * r;
            k++;
        }
    // Sixteen keys to a row: key 16 is at (460, 450) and key 17 starts the second row at (40,
    // 484).
    for (int i = 1; i <= 32; i++)
        key_x[i] = 40 + 28 * ((i - 1) % 16), key_y[i] = 450 + 34 * ((i - 1) / 16);
}

// Draws onto whatever bitmap is the current target. The sheet's magenta is already transparent, so
// gaps in a sprite show what lies below.
void region(int sx, int sy, int w, int h, float x, float y, int flags = 0)
{
    al_draw_bitmap_region(sheet, sx, sy, w, h, x, y, flags);
}

// Source and destination are the same place, so this wipes a patch of the canvas back to the
// furniture. The backdrop must have been composed before.
void repaint(int x, int y, int w, int h) { al_draw_bitmap_region(backdrop, x, y, w, h, x, y, 0); }

void draw_wheel_at(int angle)
{
    // The picture's middle is pinned to the wheel's centre and turned clockwise: angle 36 becomes
    // 0.628 radians.
    int w = al_get_bitmap_width(wheel), h = al_get_bitmap_height(wheel);
    al_draw_rotated_bitmap(wheel, w / 2, h / 2, wheel_centre_x, wheel_centre_y,
                           (float)(angle * game_radians_per_degree), 0);
}

// A board of letters, row by row as the phrase lays them out.
struct board_state {
    // 0 is a blank cell, 1 a covered letter, 2 an uncovered one; draw_board uses the number to
    // pick the tile.
    int kind[49];
    // Index into letter_names, counted from 1; 0 means no glyph is drawn.
    int letter[49];
};

// Lays a phrase (one UTF-8 line per board row) on the board; uncovered letters show.
board_state lay_phrase(const char* rows[4], const char* uncovered)
{
    board_state b{};
    // The first cell of each row, matching the numbering made by init_layout.
    int first[4] = {1, 12, 25, 38};
    for (int r = 0; r < 4; r++) {
        const char* p = rows[r];
        int k = first[r];
        // Rows may hold only spaces and entries of letter_names, because p moves on only for
        // those. A row must also fit its cells, as k is not checked against the row's end.
        while (*p) {
            if (*p == ' ') {
                p++, k++;
                continue;
            }
            for (int key = 1; key <= letter_count; key++) {
                // A letter may take several bytes in UTF-8, so p advances by the name's length
                // while k advances by one cell: Ó is two bytes but a single tile.
                size_t n = std::strlen(letter_names[key]);
                if (std::strncmp(p, letter_names[key], n) == 0) {
                    bool shown = std::strstr(uncovered, letter_names[key]) != nullptr;
                    // In "NIE MÓW HOP", N takes cell 1 and M cell 5. With preview_table's list N
                    // is shown as kind 2, while M, missing from the list, gets kind 1 and no
                    // glyph.
                    b.kind[k] = shown ? 2 : 1;
                    b.letter[k] = shown ? key : 0;
                    p += n;
                    break;
                }
            }
            k++;
        }
    }
    return b;
}

void draw_board(const board_state& b)
{
    for (int k = 1; k <= 48; k++) {
        // Tiles sit 52 apart on the sheet, so kind 2 starts at x = 104. The tile has to come
        // before its glyph, which lies on it.
        region(52 * b.kind[k], 0, 50, 62, cell_x[k], cell_y[k]);
        if (b.letter[k])
            region(34 * b.letter[k] - 34, 500, 34, 48, cell_x[k] + 7, cell_y[k] + 6);
    }
}

// The table's furniture into the backdrop, then the changing parts onto the canvas.
void compose_backdrop()
{
    // Leaves the backdrop as the target, so callers must select their canvas afterwards. It paints
    // into the table picture itself, which is why each preview gets a fresh copy.
    al_set_target_bitmap(backdrop);
    region(380, 0, 313, 313, 10, 10);
    region(380, 0, 313, 313, 470, 10);
    // The strips run behind the columns of cells and must precede the tiles that cover them. Cells
    // 12 and 24 are the outer columns, which begin a row lower: 105 + 220 and 45 + 280 both end at
    // 325.
    region(350, 40, 15, 220, cell_x[12] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    region(350, 40, 15, 220, cell_x[24] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= 11; k++)
        region(350, 40, 15, 280, cell_x[k] + 17, 45, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= 48; k++)
        region(0, 0, 50, 62, cell_x[k], cell_y[k]);
    region(830, 400, 220, 44, 291, 7);
    region(350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10);
    region(0, 420, 170, 28, 390, 385);
    al_draw_text(font_small, al_map_rgb(0, 155, 133), 461, 390, ALLEGRO_ALIGN_CENTRE, "SIŁA RUCHU");
    region(0, 70, 350, 350, 524, 334);
    region(175, 420, 155, 25, 35, 385);
    region(272, 420, 57, 25, 165, 385);
    al_draw_text(font_small, al_map_rgb(0, 155, 133), 55, 390, 0, "ETAP GRY");
    // The plates in their resting look, 163 apart at x = 160, 323 and 486; draw_scoreboard later
    // brings them back with repaint.
    for (int p = 0; p < 3; p++) {
        region(730, 250, 154, 36, 160 + 163 * p, 303);
        al_draw_textf(font_large, al_map_rgb(0, 60, 20), 174 + 163 * p, 308, 0, "%d", p + 1);
    }
}

// The second half of the composition, on the canvas.
void compose_canvas(int stage, int angle)
{
    // Needs the canvas as target and a composed backdrop. Everything after this line lies on top
    // of the furniture.
    al_draw_bitmap(backdrop, 0, 0, 0);
    draw_wheel_at(angle);
    // The mask's black is transparent, so only its other parts darken the picture, by 30/255 or
    // about 12%. Source and destination match because the mask is laid out in table coordinates,
    // and it does not turn with the wheel.
    al_draw_tinted_bitmap_region(mask, al_map_rgba(0, 0, 0, 30), 538, 348, 320, 320, 538, 348, 0);
    // The marker comes after the wheel and the veil so that neither covers it.
    region(270, 30, 27, 27, 579, 368);
    for (int j = 0; j < stage; j++)
        region(330, 420, 13, 13, 132 + 16 * j, 392);
    region(350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10);
    for (int k = 1; k <= 32; k++)
        region(28 * (k - 1), 600, 29, 36, key_x[k], key_y[k]);
}

// hover is 51 to 53 for the three left buttons and 54 for the fourth; any other number, such as 0,
// lights none.
void draw_action_buttons(int hover, bool greyed, bool solving)
{
    static const char* labels[3] = {"WYJŚCIE", "OPIS GRY", "INFO"};
    for (int i = 0; i < 3; i++) {
        int x = 30 + 119 * i;
        region(890, 250, 175, 29, x, 570);
        // Each label is drawn twice, a dark copy one pixel down and right under a lighter one,
        // which gives it a shadow.
        al_draw_text(font_medium, al_map_rgb(50, 50, 0), x + 59, 577, ALLEGRO_ALIGN_CENTRE, labels[i]);
        al_draw_text(font_medium, al_map_rgb(150, 150, 50), x + 58, 576, ALLEGRO_ALIGN_CENTRE, labels[i]);
        if (hover == 51 + i)
            al_draw_text(font_medium, al_map_rgb(220, 220, 120), x + 58, 576, ALLEGRO_ALIGN_CENTRE, labels[i]);
    }
    region(890, 311, 160, 29, 387, 570);
    al_draw_text(font_medium, al_map_rgb(50, 50, 0), 468, 577, ALLEGRO_ALIGN_CENTRE, "Odgaduję hasło");
    al_draw_text(font_medium, al_map_rgb(100, 160, 160), 467, 576, ALLEGRO_ALIGN_CENTRE, "Odgaduję hasło");
    // The same button is laid over itself, tinted and partly transparent, so it has to follow the
    // label to dim it as well.
    if (greyed)
        al_draw_tinted_bitmap_region(sheet, al_map_rgba(120, 120, 120, 150), 890, 311, 160, 29, 387, 570, 0);
    if (hover == 54 && !greyed)
        al_draw_text(font_medium, al_map_rgb(120, 220, 220), 467, 576, ALLEGRO_ALIGN_CENTRE, "Odgaduję hasło");
    // Another button picture, set one pixel lower, replaces the one already drawn, so its label
    // must be written again.
    if (solving) {
        region(890, 341, 175, 30, 387, 571);
        al_draw_text(font_medium, al_map_rgb(50, 50, 0), 468, 577, ALLEGRO_ALIGN_CENTRE, "Odgaduję hasło");
        al_draw_text(font_medium, al_map_rgb(220, 220, 120), 467, 576, ALLEGRO_ALIGN_CENTRE, "Odgaduję hasło");
    }
}

void draw_scoreboard(int player, const int score[3])
{
    // Restores all three resting plates first; otherwise the highlight and the scores of an
    // earlier call would remain.
    repaint(160, 303, 480, 50);
    // player counts from 0: player 1 gets the plate at x = 323 and the number 2.
    region(730, 290, 154, 36, 160 + 163 * player, 303);
    al_draw_textf(font_large, al_map_rgb(20, 240, 20), 174 + 163 * player, 308, 0, "%d", player + 1);
    region(163 * player, 470, 163, 25, 160 + 163 * player, 333);
    // The scores come last, since the highlighted plate would hide the one beneath it.
    for (int i = 0; i < 3; i++)
        al_draw_textf(font_large, al_map_rgb(0, 0, 0), 298 + 163 * i, 309, ALLEGRO_ALIGN_RIGHT, " %d", score[i]);
}

void prompt(const char* text)
{
    // Clears the line first, because a shorter text would not cover a longer one.
    repaint(40, 522, 450, 22);
    al_draw_text(font_medium, al_map_rgb(0, 88, 88), 265, 523, ALLEGRO_ALIGN_CENTRE, text);
    al_draw_text(font_medium, al_map_rgb(150, 200, 200), 263, 522, ALLEGRO_ALIGN_CENTRE, text);
}

// Spaces use up cells, so the second row's P lands in cell 14. preview_table and
// preview_celebration lay out the same phrase.
const char* demo_rows[4] = {"NIE MÓW HOP", "  PÓKI NIE", "PRZESKOCZYSZ", "    Ż Ą Ę"};

// A table in mid-game: letters uncovered, a prize of 500, player 2 choosing.
ALLEGRO_BITMAP* preview_table()
{
    ALLEGRO_BITMAP* canvas = al_create_bitmap(800, 600);
    al_set_target_bitmap(canvas);
    compose_backdrop();
    // compose_backdrop has moved the target to the backdrop, so the canvas is selected again.
    al_set_target_bitmap(canvas);
    compose_canvas(3, 36);
    draw_action_buttons(0, true, false);
    region(830, 400, 220, 40, 291, 7);
    al_draw_text(font_large, al_map_rgb(250, 250, 50), 400, 8, ALLEGRO_ALIGN_CENTRE, "Przysłowie");
    board_state b = lay_phrase(demo_rows, "NIEÓPKSŻĄ");
    // Cell 44 is where Ą falls: row four starts at 38, four spaces take 38 to 41, Ż takes 42 and a
    // space 43. The cell is set directly, whatever the lookup gave.
    b.kind[44] = 2, b.letter[44] = 2;
    draw_board(b);
    // The wheel is laid down again over its first veil and marker, so both have to be repeated
    // after it.
    draw_wheel_at(36);
    al_draw_tinted_bitmap_region(mask, al_map_rgba(0, 0, 0, 30), 538, 348, 320, 320, 538, 348, 0);
    region(270, 30, 27, 27, 579, 368);
    // The power meter in 24 pieces of 3 pixels, from x = 398 to 470, its colour rising from 100 to
    // 169.
    for (int c = 100, n = 0; n < 24; n++, c += 3)
        al_draw_line(c + 298, 398, c + 301, 398, al_map_rgb(0, c, c), 13);
    region(350, 340, 470, 110, 30, 440);
    // The letters whose keys are dimmed. T is among them although the phrase has none, which shows
    // a key spent without opening a tile.
    const char* used = "NIEÓPKSTŻĄ";
    for (int k = 1; k <= 32; k++) {
        region(28 * (k - 1), 600, 29, 36, key_x[k], key_y[k]);
        if (std::strstr(used, letter_names[k]))
            al_draw_tinted_bitmap_region(sheet, al_map_rgba_f(0.2f, 0.3f, 0.2f, 0.5f), 150, 100, 28, 35,
                                         key_x[k], key_y[k], 0);
    }
    repaint(380, 410, 120, 28);
    al_draw_text(font_large, al_map_rgb(200, 200, 0), 495, 415, ALLEGRO_ALIGN_RIGHT, " 500");
    al_draw_text(font_large, al_map_rgb(200, 200, 40), 285, 412, ALLEGRO_ALIGN_CENTRE, "Masz za mało kasy");
    prompt("Kup samogłoskę // zakręć kołem // odgadnij hasło");
    // With alpha 0 the premultiplied blender takes nothing away and only adds a fifth of the
    // patch's light, so the first key brightens instead of being covered.
    al_draw_tinted_bitmap_region(sheet, al_map_rgba_f(0.2f, 0.2f, 0.2f, 0), 225, 0, 32, 38, key_x[1] - 1, key_y[1] - 1, 0);
    // Draws over the greyed buttons from above, this time with the second one lit.
    draw_action_buttons(52, false, false);
    const int score[3] = {350, 1200, 0};
    draw_scoreboard(1, score);
    return canvas;
}

// The spin in progress: the meter, the readout, the veiled panel and the flicked marker.
ALLEGRO_BITMAP* preview_spin()
{
    ALLEGRO_BITMAP* canvas = al_create_bitmap(800, 600);
    compose_backdrop();
    // Selected only now, because compose_backdrop leaves the backdrop as the target.
    al_set_target_bitmap(canvas);
    compose_canvas(1, 0);
    region(830, 400, 220, 40, 291, 7);
    al_draw_text(font_large, al_map_rgb(250, 250, 50), 400, 8, ALLEGRO_ALIGN_CENTRE, "Miejsce");
    const char* rows[4] = {"", " ŁÓDŹ", " KALISZ", ""};
    draw_board(lay_phrase(rows, ""));
    // 41 pieces take the meter to x = 521, with the last colour at 220.
    for (int c = 100, n = 0; n < 41; n++, c += 3)
        al_draw_line(c + 298, 398, c + 301, 398, al_map_rgb(0, c, c), 13);
    for (int m = 123; m > 90; m--)
        region(6 + m, 420, 120 - m, 25, 398 + m, 385);
    // The meter has just run over this caption in the backdrop, so it is written again in the same
    // place.
    al_draw_text(font_small, al_map_rgb(0, 155, 133), 461, 390, ALLEGRO_ALIGN_CENTRE, "SIŁA RUCHU");
    draw_wheel_at(103);
    // The neighbouring marker picture, one pixel further right, stands for the marker being
    // pushed.
    region(298, 30, 27, 27, 580, 368);
    repaint(380, 410, 120, 28);
    al_draw_text(font_large, al_map_rgb(250, 50, 0), 495, 415, ALLEGRO_ALIGN_RIGHT, "BANKRUT");
    prompt("Zakręć kołem >>>");
    // A patch of 10 x 10 pixels stretched over both rows of keys, dark and about a quarter opaque.
    al_draw_tinted_scaled_bitmap(sheet, al_map_rgba(10, 10, 10, 60), 120, 120, 10, 10, 40, 450, 450, 68, 0);
    draw_action_buttons(0, true, false);
    const int score[3] = {0, 0, 0};
    draw_scoreboard(0, score);
    return canvas;
}

// One frame of the stage-won celebration.
ALLEGRO_BITMAP* preview_celebration(int j)
{
    // Builds on the finished mid-game table, so whatever is not painted over below still shows.
    // The caller receives the same canvas.
    ALLEGRO_BITMAP* canvas = preview_table();
    al_set_target_bitmap(canvas);
    // Frames 1 to j are stacked, not just the last one, from x = 380 on the sheet in steps of 227.
    // The right-hand copy is mirrored.
    for (int jj = 1; jj <= j; jj++) {
        region(153 + 227 * jj, 550, 225, 48, 50, 305);
        region(153 + 227 * jj, 550, 225, 48, 518, 305, ALLEGRO_FLIP_HORIZONTAL);
    }
    region(310 * j, 640, 313, 313, 10, 10, ALLEGRO_FLIP_HORIZONTAL);
    region(310 * j, 640, 313, 313, 470, 10);
    // The frame panels have covered the strips and the tiles, so the strips are drawn again here
    // and the tiles follow with draw_board.
    region(350, 40, 15, 220, cell_x[12] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    region(350, 40, 15, 220, cell_x[24] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= 11; k++)
        region(350, 40, 15, 280, cell_x[k] + 17, 45, ALLEGRO_FLIP_VERTICAL);
    const int score[3] = {0, 1700, 0};
    draw_scoreboard(1, score);
    // The list contains every letter of the phrase, so no tile stays covered.
    board_state b = lay_phrase(demo_rows, "AĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ");
    draw_board(b);
    // The side pictures reach down to y = 353 and overlap the wheel's surround, whose top ten rows
    // are put back over them.
    region(0, 70, 350, 10, 524, 334);
    return canvas;
}

// The game-over screen with its results table.
ALLEGRO_BITMAP* preview_game_over()
{
    ALLEGRO_BITMAP* canvas = preview_celebration(3);
    al_set_target_bitmap(canvas);
    // Blank tiles wipe out the solved phrase that preview_celebration left on the board.
    for (int k = 1; k <= 48; k++)
        region(0, 0, 50, 62, cell_x[k], cell_y[k]);
    repaint(40, 522, 450, 22);
    // Eleven glyphs across the board's second row. Their x comes from the top row, whose eleven
    // cells are columns 1 to 11, and their y from cell 14.
    for (int i = 1; i <= 11; i++)
        region(34 * (i - 1), 550, 34, 48, cell_x[i] + 6, cell_y[14] + 7);
    region(730, 140, 330, 33, 235, 214);
    al_draw_text(font_large, al_map_rgb(220, 220, 120), 400, 217, ALLEGRO_ALIGN_CENTRE, "Enter - to nowa gra");
    repaint(380, 410, 120, 28);
    draw_action_buttons(0, false, false);
    region(350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10);
    al_draw_scaled_bitmap(sheet, 120, 120, 10, 10, 40, 465, 448, 74, 0);
    al_draw_text(font_medium, al_map_rgb(6, 66, 66), 266, 446, ALLEGRO_ALIGN_CENTRE, "WYNIKI");
    al_draw_text(font_medium, al_map_rgb(99, 199, 199), 265, 445, ALLEGRO_ALIGN_CENTRE, "WYNIKI");
    // One line per player and one column per stage; the totals come to 800, 4000 and 950.
    const int score[3][6] = {{0, 0, 800, 0, 0}, {0, 1700, 0, 0, 2300}, {0, 0, 0, 950, 0}};
    // One loop draws the three lines of players and the six columns. Column 5 is the total, so it
    // has a heading of its own and lies outside score.
    for (int i = 0; i <= 5; i++) {
        int cx = 150 + 62 * i;
        if (i <= 2)
            al_draw_line(40, 482 + 19 * i, 488, 482 + 19 * i, al_map_rgb(44, 88, 88), 2);
        al_draw_line(cx - 30, 468, cx - 30, 540, al_map_rgb(44, 99, 99), 2);
        if (i <= 4)
            al_draw_textf(font_small, al_map_rgb(155, 155, 155), cx, 465, ALLEGRO_ALIGN_CENTRE, "etap %d", i + 1);
        else
            al_draw_text(font_small, al_map_rgb(111, 222, 111), 460, 465, ALLEGRO_ALIGN_CENTRE, "razem");
        if (i <= 2)
            al_draw_textf(font_medium, al_map_rgb(222, 222, 111), 80, 483 + 19 * i, ALLEGRO_ALIGN_CENTRE, "GRACZ %d", i + 1);
    }
    for (int p = 0; p < 3; p++) {
        int y = 483 + 19 * p, total = 0;
        for (int s = 1; s <= 5; s++) {
            // The numbers are right-aligned inside their column: stage 1 ends at x = 175, between
            // the rules at 120 and 182.
            al_draw_textf(font_small, al_map_rgb(155, 155, 155), 113 + 62 * s, y + 2, ALLEGRO_ALIGN_RIGHT, " %d", score[p][s - 1]);
            total += score[p][s - 1];
        }
        al_draw_textf(font_medium, al_map_rgb(222, 222, 111), 485, y, ALLEGRO_ALIGN_RIGHT, " %d", total);
    }
    return canvas;
}

// The title picture as the title sequence shows it at full brightness.
ALLEGRO_BITMAP* preview_title()
{
    ALLEGRO_BITMAP* canvas = al_create_bitmap(800, 600);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_draw_scaled_bitmap(sheet, 380, 0, 313, 313, 250, 162, 275, 275, 0);
    // The pixels that title_plate_x, title_plate_y and title_plate_size describe, stretched to 210
    // x 25 behind the title line. It must come before the text.
    al_draw_scaled_bitmap(sheet, 10, 430, 5, 5, 355, 285, 210, 25, 0);
    al_draw_text(font_large, al_map_rgb(111, 111, 111), 365, 285, 0, "Trebulon  v 1.1");
    return canvas;
}

// The sheet at twice its size on a checkerboard, every region outlined and named.
ALLEGRO_BITMAP* contact_sheet()
{
    const int s = 2;
    ALLEGRO_BITMAP* out = al_create_bitmap(sheet_width * s, sheet_height * s);
    al_set_target_bitmap(out);
    // The squares show through wherever the sheet is transparent, which sets empty space apart
    // from dark drawing.
    for (int y = 0; y < sheet_height * s; y += 16)
        for (int x = 0; x < sheet_width * s; x += 16)
            al_draw_filled_rectangle(x, y, x + 16, y + 16,
                                     ((x + y) / 16) % 2 ? al_map_rgb(70, 70, 76) : al_map_rgb(90, 90, 98));
    al_draw_scaled_bitmap(sheet, 0, 0, sheet_width, sheet_height, 0, 0, sheet_width * s, sheet_height * s, 0);
    static const int hue[6][3] = {{255, 80, 80}, {80, 255, 120}, {90, 160, 255}, {255, 220, 60}, {255, 120, 255}, {80, 255, 255}};
    for (int r = 0; r < sheet_region_count; r++) {
        const sheet_region& g = sheet_regions[r];
        ALLEGRO_COLOR c = al_map_rgb(hue[r % 6][0], hue[r % 6][1], hue[r % 6][2]);
        for (int i = 0; i < g.count; i++) {
            // Half a pixel inwards keeps the one-pixel outline within its region, so regions that
            // touch do not draw over each other's edges.
            float x = (g.x + i * g.step_x) * s, y = g.y * s;
            al_draw_rectangle(x + 0.5f, y + 0.5f, x + g.w * s - 0.5f, y + g.h * s - 0.5f, c, 1);
        }
        char text[96];
        if (g.count > 1)
            std::snprintf(text, sizeof text, "%s x%d (%d,%d %dx%d)", g.name, g.count, g.x, g.y, g.w, g.h);
        else
            std::snprintf(text, sizeof text, "%s (%d,%d %dx%d)", g.name, g.x, g.y, g.w, g.h);
        int tw = al_get_text_width(font_small, text);
        // A region without a draw function shares another row's pixels, so its label goes 16 lower
        // to keep clear of that row's label.
        float lx = g.x * s + 2, ly = g.y * s + 2 + (g.draw ? 0 : 16);
        al_draw_filled_rectangle(lx - 1, ly - 1, lx + tw + 2, ly + 14, al_map_rgba(0, 0, 0, 200));
        al_draw_text(font_small, c, lx, ly, 0, text);
    }
    return out;
}

// The wheel with its mask, the marker's direction and each field's number.
ALLEGRO_BITMAP* wheel_sheet()
{
    ALLEGRO_BITMAP* out = al_create_bitmap(400, 400);
    al_set_target_bitmap(out);
    al_clear_to_color(al_map_rgb(30, 30, 40));
    al_draw_bitmap(wheel, 40, 40, 0);
    // The bearing runs clockwise from straight up, hence sine for x and minus cosine for y. The
    // picture has a margin of 40, which puts the centre at (200, 200).
    double b = marker_bearing();
    float cx = 40 + wheel_size / 2, cy = 40 + wheel_size / 2;
    al_draw_line(cx, cy, cx + 190 * std::sin(b), cy - 190 * std::cos(b), al_map_rgb(255, 255, 255), 2);
    for (int k = 0; k < 20; k++) {
        // Each field spans 18 degrees and the numbers go anticlockwise from the marker, so field 5
        // is a quarter turn back from it. At radius 180 they stand outside the disc of 158.
        double a = b - k * 18 * ALLEGRO_PI / 180;
        al_draw_textf(font_small, al_map_rgb(255, 255, 255), cx + 180 * std::sin(a), cy - 180 * std::cos(a) - 6,
                      ALLEGRO_ALIGN_CENTRE, "%d", k);
    }
    return out;
}

// Takes over the bitmap and destroys it whether or not it was written, so a freshly made canvas
// can be passed straight in. The extension in name selects the format.
bool save(const char* folder, const char* name, ALLEGRO_BITMAP* b)
{
    std::string path = std::string(folder) + "/" + name;
    bool ok = al_save_bitmap(path.c_str(), b);
    if (!ok)
        std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
    al_destroy_bitmap(b);
    return ok;
}

} // namespace

// The fonts must have been loaded with load_art_fonts. The bitmaps passed in stay the caller's and
// unchanged, since the colour keys are applied to copies.
bool write_previews(const char* folder, ALLEGRO_BITMAP* sheet_in, ALLEGRO_BITMAP* wheel_in,
                    ALLEGRO_BITMAP* mask_in, ALLEGRO_BITMAP* table_jpeg)
{
    // Keyed copies, loaded the way the game loads them.
    sheet = al_clone_bitmap(sheet_in);
    al_convert_mask_to_alpha(sheet, al_map_rgb(255, 0, 255));
    wheel = al_clone_bitmap(wheel_in);
    al_convert_mask_to_alpha(wheel, al_map_rgb(255, 0, 255));
    mask = al_clone_bitmap(mask_in);
    al_convert_mask_to_alpha(mask, al_map_rgb(0, 0, 0));
    font_small = game_font(12), font_medium = game_font(14), font_large = game_font(18);
    init_layout();
    bool ok = true;
    backdrop = al_clone_bitmap(table_jpeg);
    // The result is combined with &=, which always evaluates its right side, so one failed file
    // does not stop the others from being written.
    ok &= save(folder, "preview_table.png", preview_table());
    al_destroy_bitmap(backdrop);
    backdrop = al_clone_bitmap(table_jpeg);
    ok &= save(folder, "preview_spin.png", preview_spin());
    al_destroy_bitmap(backdrop);
    backdrop = al_clone_bitmap(table_jpeg);
    ok &= save(folder, "preview_celebration.png", preview_celebration(2));
    al_destroy_bitmap(backdrop);
    backdrop = al_clone_bitmap(table_jpeg);
    ok &= save(folder, "preview_game_over.png", preview_game_over());
    al_destroy_bitmap(backdrop);
    // The remaining pictures use only the sheet, the wheel and the fonts.
    backdrop = nullptr;
    ok &= save(folder, "preview_title.png", preview_title());
    ok &= save(folder, "contact_sheet.png", contact_sheet());
    ok &= save(folder, "wheel_fields.png", wheel_sheet());
    al_destroy_bitmap(sheet);
    al_destroy_bitmap(wheel);
    al_destroy_bitmap(mask);
    return ok;
}
