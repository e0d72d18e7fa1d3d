// The sprite sheet: one table of every region the game draws, and the drawing of each.
#include "art.h"
#include "base/letters.h"

#include <allegro5/allegro_primitives.h>
#include <cmath>
#include <cstring>

namespace {

// ---- Colours of the house ----

ALLEGRO_COLOR gold_hi() { return rgb(255, 236, 160); }
ALLEGRO_COLOR gold_mid() { return rgb(226, 172, 62); }
ALLEGRO_COLOR gold_lo() { return rgb(120, 76, 18); }
ALLEGRO_COLOR ink() { return rgb(14, 22, 58); }

// A gold rim: a rounded rectangle shaded like polished brass.
void gold_rim(float x1, float y1, float x2, float y2, float r)
{
    stop s[4] = {{0, gold_hi()}, {0.35f, gold_mid()}, {0.7f, gold_lo()}, {1, rgb(200, 150, 60)}};
    fill_rrect(x1, y1, x2, y2, r, rgb(40, 24, 4));
    grad_rrect(x1 + 0.7f, y1 + 0.7f, x2 - 0.7f, y2 - 0.7f, r - 0.7f, s, 4);
}

// A four-pointed sparkle.
void sparkle(float cx, float cy, float r, ALLEGRO_COLOR c)
{
    radial_disc(cx, cy, r * 0.9f, rgba(255, 240, 190, 0.5f), rgba(255, 240, 190, 0));
    for (int k = 0; k < 2; k++) {
        float a = k * ALLEGRO_PI / 2;
        float dx = std::cos(a), dy = std::sin(a);
        ALLEGRO_VERTEX v[4] = {
            {cx + dx * r, cy + dy * r, 0, 0, 0, c},
            {cx - dy * r * 0.16f, cy + dx * r * 0.16f, 0, 0, 0, c},
            {cx - dx * r, cy - dy * r, 0, 0, 0, c},
            {cx + dy * r * 0.16f, cy - dx * r * 0.16f, 0, 0, 0, c},
        };
        al_draw_prim(v, nullptr, nullptr, 0, 4, ALLEGRO_PRIM_TRIANGLE_FAN);
    }
}

// ---- Board tiles and letters ----

// A board tile of kind 0 (empty), 1 (hidden letter) or 2 (uncovered letter) in the box
// from (x, y), w × h.
void draw_tile_box(float x, float y, float w, float h, int kind)
{
    const float r = x + w, b = y + h;
    fill_rrect(x, y, r, b, 6, rgb(2, 8, 14));
    if (kind == 0) {
        stop s[3] = {{0, rgb(30, 112, 118)}, {0.5f, rgb(12, 72, 82)}, {1, rgb(6, 40, 50)}};
        grad_rrect(x + 1.5f, y + 1.5f, r - 1.5f, b - 1.5f, 5, s, 3);
        stop t[2] = {{0, rgb(18, 92, 100)}, {1, rgb(4, 36, 44)}};
        grad_rrect(x + 5, y + 5, r - 5, b - 5, 3, t, 2);
        gloss_rrect(x + 2, y + 2, r - 2, b - 2, 5, 0.22f);
    } else if (kind == 1) {
        stop s[3] = {{0, rgb(236, 244, 255)}, {0.5f, rgb(196, 212, 236)}, {1, rgb(150, 170, 204)}};
        grad_rrect(x + 1.5f, y + 1.5f, r - 1.5f, b - 1.5f, 5, s, 3);
        stop t[2] = {{0, rgb(214, 226, 246)}, {1, rgb(176, 192, 222)}};
        grad_rrect(x + 5, y + 5, r - 5, b - 5, 3, t, 2);
        gloss_rrect(x + 2, y + 2, r - 2, b - 2, 5, 0.45f);
    } else {
        stop s[3] = {{0, rgb(255, 250, 226)}, {0.5f, rgb(255, 240, 196)}, {1, rgb(226, 200, 140)}};
        grad_rrect(x + 1.5f, y + 1.5f, r - 1.5f, b - 1.5f, 5, s, 3);
        stop t[2] = {{0, rgb(255, 252, 236)}, {1, rgb(246, 230, 186)}};
        grad_rrect(x + 5, y + 5, r - 5, b - 5, 3, t, 2);
        gloss_rrect(x + 2, y + 2, r - 2, b - 2, 5, 0.3f);
    }
}

// Board tile of kind 0, 1 or 2, 50 × 62.
void draw_tile(int kind) { draw_tile_box(0, 0, 50, 62, kind); }

// Letter size for glyphs: the largest that fits every letter, diacritics included.
float glyph_px = 0, glyph_base = 0;

// Finds the glyph size and a baseline shared by all 32 letters.
void size_glyphs()
{
    if (glyph_px > 0)
        return;
    for (float px = 44; px > 10; px -= 0.5f) {
        float top = 1e9, bottom = -1e9;
        for (int k = 1; k <= letter_count; k++) {
            float w, t, b;
            text_box(face_sans, px, letter_names[k], &w, &t, &b);
            top = std::fmin(top, t);
            bottom = std::fmax(bottom, b);
        }
        if (bottom - top <= 43) {
            glyph_px = px;
            glyph_base = 30 - (top + bottom) / 2; // centre of the glyph cell, in tile rows
            return;
        }
    }
}

// A letter in tile coordinates, centred on x, squeezed to fit max_w.
void tile_letter(int k, float cx, float px, float y, float max_w, ALLEGRO_COLOR c, ALLEGRO_COLOR under)
{
    float w, t, b, l;
    text_box(face_sans, px, letter_names[k], &w, &t, &b, &l);
    float sx = w > max_w ? max_w / w : 1;
    float x = cx - (l + w / 2) * sx;
    draw_text(face_sans, px, under, x, y + 0.8f, 0, letter_names[k], 0, sx);
    draw_text(face_sans, px, c, x, y, 0, letter_names[k], 0, sx);
}

// Glyph of letter key i + 1: the uncovered tile under it, so it sits seamlessly on that tile.
void draw_glyph(int i)
{
    size_glyphs();
    draw_tile(2);
    tile_letter(i + 1, 25, glyph_px, glyph_base, 30, ink(), rgba(255, 255, 255, 0.9f));
}

// Caption tile i of the game-over screen, on the empty tile it is drawn over.
void draw_caption(int i)
{
    static const char* caption[11] = {"K", "O", "N", "I", "E", "C", "", "G", "R", "Y", "!"};
    draw_tile(0);
    if (!caption[i][0]) {
        sparkle(23, 31, 11, rgb(255, 230, 140));
        return;
    }
    float w, t, b, l;
    text_box(face_sans, 34, caption[i], &w, &t, &b, &l);
    float x = 23 - (l + w / 2), y = 31 - (t + b) / 2;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 2; dy++)
            draw_text(face_sans, 34, rgba(40, 16, 0, 0.5f), x + dx * 1.2f, y + dy * 1.2f, 0, caption[i]);
    draw_text(face_sans, 34, rgb(255, 214, 80), x, y, 0, caption[i]);
    clip_band(0, 29);
    draw_text(face_sans, 34, rgb(255, 244, 190), x, y, 0, caption[i]);
    unclip();
}

// ---- Letter panel ----

// Face of letter key i + 1, 29 × 36: vowels gold, consonants ivory.
void draw_key(int i)
{
    int k = i + 1;
    al_draw_filled_rectangle(0, 0, 29, 36, rgb(8, 18, 26));
    if (key_is_vowel(k)) {
        stop s[3] = {{0, rgb(255, 238, 170)}, {0.55f, rgb(240, 200, 100)}, {1, rgb(196, 142, 50)}};
        grad_rrect(1, 1, 28, 33.5f, 3, s, 3);
    } else {
        stop s[3] = {{0, rgb(250, 252, 255)}, {0.55f, rgb(220, 230, 240)}, {1, rgb(170, 186, 204)}};
        grad_rrect(1, 1, 28, 33.5f, 3, s, 3);
    }
    gloss_rrect(1.5f, 1.5f, 27.5f, 33, 3, 0.35f);
    float w, t, b, l;
    text_box(face_sans, 19, letter_names[k], &w, &t, &b, &l);
    float sx = w > 22 ? 22 / w : 1;
    float x = 14.5f - (l + w / 2) * sx;
    float y = 17.5f - 2 - (t + 13.5f) / 2; // caps share one baseline, accents rise above it
    ALLEGRO_COLOR c = key_is_vowel(k) ? rgb(110, 20, 10) : ink();
    draw_text(face_sans, 19, rgba(255, 255, 255, 0.7f), x, y + 0.8f, 0, letter_names[k], 0, sx);
    draw_text(face_sans, 19, c, x, y, 0, letter_names[k], 0, sx);
}

// Glow laid additively over the key under the pointer, 32 × 38.
void draw_key_glow(int)
{
    fill_rrect(0, 0, 32, 38, 5, rgb(255, 236, 150));
    fill_rrect(2.5f, 2.5f, 29.5f, 35.5f, 3, rgb(150, 130, 70));
    radial_disc(16, 12, 14, rgb(200, 190, 140), rgb(150, 130, 70));
}

// Plate behind the letter keys, also under the results table, 470 × 110.
void draw_panel_plate(int)
{
    gold_rim(0, 0, 470, 110, 12);
    stop s[3] = {{0, rgb(14, 64, 72)}, {0.6f, rgb(6, 38, 46)}, {1, rgb(2, 20, 26)}};
    grad_rrect(4, 4, 466, 106, 9, s, 3);
    fill_rrect(8, 8, 462, 80, 4, rgb(2, 14, 18));
    // The prompt line's strip: a dark glass window with a teal hairline above it.
    stop p[2] = {{0, rgb(0, 22, 28)}, {1, rgb(4, 34, 40)}};
    grad_rrect(8, 81, 462, 104, 5, p, 2);
    al_draw_filled_rectangle(16, 81, 454, 82, rgba(80, 200, 200, 0.45f));
}

// ---- Wheel corner ----

// Stand behind the wheel, 350 × 350, centred where the wheel lands: a ring of bulbs.
void draw_wheel_stand(int)
{
    const float cx = 178, cy = 178;
    radial_disc(cx, cy, 175, rgb(60, 40, 10), rgb(60, 40, 10));
    radial_disc(cx, cy, 173.5f, rgb(240, 196, 96), rgb(240, 196, 96));
    radial_disc(cx, cy, 171.5f, rgb(150, 96, 26), rgb(150, 96, 26));
    radial_disc(cx, cy, 170, rgb(54, 8, 30), rgb(54, 8, 30));
    radial_disc(cx, cy, 162, rgb(180, 130, 50), rgb(180, 130, 50));
    radial_disc(cx, cy, 159.5f, rgb(16, 18, 28), rgb(16, 18, 28));
    const int n = 44;
    for (int k = 0; k < n; k++) {
        float a = k * 2 * ALLEGRO_PI / n;
        bulb(cx + 166 * std::sin(a), cy - 166 * std::cos(a), 3.2f, k % 2 ? 0.6f : 1.0f,
             k % 2 ? rgb(255, 120, 80) : rgb(255, 220, 120));
    }
}

// Flat swatch: the letter-panel veil's stuff and the results table's background.
void draw_swatch(int) { al_draw_filled_rectangle(0, 0, 10, 10, rgb(8, 40, 48)); }

// Laid tinted over a used key, which it darkens by half.
void draw_used_veil(int) { al_draw_filled_rectangle(0, 0, 28, 35, rgb(30, 40, 44)); }

// The wheel's flapper, pivot near its top-left, tip towards the wheel's centre; lit
// brightens it for the moment a peg strikes it.
void draw_flapper(float pivot_x, bool lit)
{
    double a = marker_bearing(); // the direction from the wheel to the marker
    float tx = -std::sin(a), ty = std::cos(a); // pointing back at the wheel
    float px = pivot_x, py = 8, len = 21;
    float nx = -ty, ny = tx;
    ALLEGRO_COLOR tip = lit ? rgb(255, 200, 120) : rgb(255, 70, 50);
    ALLEGRO_COLOR side = lit ? rgb(255, 90, 50) : rgb(200, 20, 20);
    ALLEGRO_COLOR shade = lit ? rgb(200, 40, 20) : rgb(120, 0, 10);
    ALLEGRO_VERTEX body[3] = {
        {px + tx * len, py + ty * len, 0, 0, 0, tip},
        {px + nx * 6.5f, py + ny * 6.5f, 0, 0, 0, side},
        {px - nx * 6.5f, py - ny * 6.5f, 0, 0, 0, shade},
    };
    ALLEGRO_VERTEX rim[3] = {
        {px + tx * (len + 1.5f), py + ty * (len + 1.5f), 0, 0, 0, rgb(60, 20, 0)},
        {px + nx * 8, py + ny * 8, 0, 0, 0, rgb(60, 20, 0)},
        {px - nx * 8, py - ny * 8, 0, 0, 0, rgb(60, 20, 0)},
    };
    al_draw_prim(rim, nullptr, nullptr, 0, 3, ALLEGRO_PRIM_TRIANGLE_LIST);
    al_draw_prim(body, nullptr, nullptr, 0, 3, ALLEGRO_PRIM_TRIANGLE_LIST);
    radial_disc(px, py, 7.5f, rgb(60, 30, 0), rgb(60, 30, 0));
    radial_disc(px - 1, py - 1, 6.2f, lit ? rgb(255, 255, 230) : rgb(255, 240, 170),
                lit ? rgb(230, 170, 60) : rgb(170, 110, 30));
    radial_disc(px, py, 2, rgb(90, 50, 10), rgb(90, 50, 10));
}

void draw_marker_rest(int) { draw_flapper(9, false); }

// Struck by a passing peg, the flapper flashes. It is drawn one pixel further right than
// the resting one, so its pivot sits one pixel further left: the two cover exactly the
// same pixels of the table, which nothing repaints during a spin, and so neither can
// leave pieces of itself behind.
void draw_marker_flick(int) { draw_flapper(8, true); }

// Chrome pole behind a board column, drawn flipped: its foot is at the top here.
void draw_column_strip(int)
{
    for (float x = 3; x < 12; x += 0.25f) {
        float t = (x - 3) / 9;
        float v = 0.35f + 0.65f * std::pow(std::sin(t * ALLEGRO_PI * 0.85f + 0.25f), 2.0f);
        al_draw_filled_rectangle(x, 0, x + 0.25f, 280, al_map_rgb_f(v * 0.8f, v * 0.86f, v * 0.95f));
    }
    stop s[3] = {{0, gold_lo()}, {0.4f, gold_hi()}, {1, gold_lo()}};
    grad_rrect(0, 1, 15, 9, 2, s, 3);
    gold_rim(2, 8, 13, 12, 1);
}

// ---- Meter and stage ----

// Frame of the power meter, 170 × 28; the track from x 5 to 134 is the same in every
// column, since the spin erases the drained bar with a copy taken two pixels aside.
void draw_meter_frame(int)
{
    gold_rim(0, 0, 170, 28, 6);
    stop s[4] = {{0, rgb(0, 6, 8)}, {0.18f, rgb(6, 24, 30)}, {0.82f, rgb(6, 24, 30)}, {1, rgb(12, 44, 50)}};
    al_draw_filled_rectangle(5, 3, 136, 25, rgb(6, 24, 30));
    grad_rrect(5, 3, 136, 25, 0, s, 4);
    // Right cap: a lamp that promises full power.
    fill_rrect(138, 4, 166, 24, 5, rgb(30, 10, 4));
    radial_disc(152, 14, 7, rgb(255, 200, 120), rgb(170, 30, 10));
    radial_disc(150, 12, 2.5f, rgba(255, 255, 255, 0.8f), rgba(255, 255, 255, 0));
}

// The title's plate, 5 × 5, stretched to 210 × 25 behind the grey title line: each row
// becomes a band of five, so a light top edge, three rows of ivory under the letters
// (4.5:1 or better against their grey) and a gold lower edge. The same pixels sit at the
// left end of the meter's track, as a small lamp at the start of the bar.
void draw_title_swatch(int)
{
    al_draw_filled_rectangle(0, 0, 5, 1, rgb(255, 254, 248));
    al_draw_filled_rectangle(0, 1, 5, 4, rgb(250, 247, 236));
    al_draw_filled_rectangle(0, 4, 5, 5, rgb(214, 184, 112));
}

// Plate of the stage markers, 155 × 25; its middle is the same in every column, since
// the game draws its right end again further right to lengthen it.
void draw_stage_plate(int)
{
    gold_rim(0, 0, 155, 25, 9);
    stop s[2] = {{0, rgb(6, 36, 42)}, {1, rgb(0, 14, 18)}};
    grad_rrect(2, 2, 153, 23, 7, s, 2);
}

// A lit stage marker, 13 × 13.
void draw_stage_marker(int)
{
    radial_disc(6.5f, 6.5f, 6.5f, rgb(60, 30, 0), rgb(60, 30, 0));
    radial_disc(6.5f, 6.5f, 5.5f, rgb(255, 255, 200), rgb(240, 150, 20));
    radial_disc(5, 5, 2, rgba(255, 255, 255, 0.9f), rgba(255, 255, 255, 0));
}

// Swatch the title fades out to: the dark of the stage.
void draw_fade_swatch(int) { al_draw_filled_rectangle(0, 0, 5, 5, rgb(4, 5, 12)); }

// ---- Plates ----

// Category plate, 220 × 44: a sign over the board; its lower rows stay empty so the
// tiles show below it.
void draw_category_plate(int)
{
    gold_rim(0, 0, 220, 33, 10);
    stop s[3] = {{0, rgb(30, 40, 110)}, {0.5f, rgb(14, 20, 70)}, {1, rgb(6, 8, 40)}};
    grad_rrect(3, 3, 217, 30, 8, s, 3);
    gloss_rrect(3, 3, 217, 30, 8, 0.18f);
}

// Player plate of the scoreboard, 154 × 36: a silver badge for the number, a window for
// the amount.
void draw_player_plate(int)
{
    fill_rrect(0, 0, 154, 36, 8, rgb(8, 44, 50));
    stop s[3] = {{0, rgb(226, 244, 242)}, {0.5f, rgb(180, 214, 214)}, {1, rgb(128, 170, 172)}};
    grad_rrect(2, 2, 152, 34, 6, s, 3);
    al_draw_filled_rectangle(38, 4, 40, 32, rgb(70, 120, 124));
    gloss_rrect(2, 2, 152, 34, 6, 0.3f);
}

// Plate of the current player, 154 × 36: a black badge where the number glows green,
// a gold window for the amount (the amount box is its part from x 40).
void draw_current_plate(int)
{
    gold_rim(0, 0, 154, 36, 8);
    stop b[2] = {{0, rgb(30, 34, 40)}, {1, rgb(4, 6, 8)}};
    grad_rrect(3, 3, 38, 33, 5, b, 2);
    stop s[3] = {{0, rgb(255, 246, 196)}, {0.5f, rgb(255, 214, 100)}, {1, rgb(226, 160, 40)}};
    grad_rrect(40, 3, 151, 33, 5, s, 3);
    gloss_rrect(3, 3, 151, 33, 5, 0.28f);
}

// Label strip under the current player's plate, 163 × 25; only its top 20 rows are
// drawn, since the scoreboard erases no lower than that. Light letters get a dark
// shadow, dark letters a light one.
void draw_label_strip(const label_strip& l)
{
    ALLEGRO_COLOR c = rgb(l.strip[0], l.strip[1], l.strip[2]);
    ALLEGRO_COLOR ink = rgb(l.ink[0], l.ink[1], l.ink[2]);
    bool light_ink = l.ink[0] + l.ink[1] + l.ink[2] > 3 * 128;
    ALLEGRO_VERTEX tip[3] = {{71, 6, 0, 0, 0, gold_hi()}, {77, 0.5f, 0, 0, 0, gold_hi()}, {83, 6, 0, 0, 0, gold_hi()}};
    al_draw_prim(tip, nullptr, nullptr, 0, 3, ALLEGRO_PRIM_TRIANGLE_LIST);
    gold_rim(22, 5, 132, 20, 6);
    stop s[2] = {{0, mix(c, rgb(255, 255, 255), 0.15f)}, {1, mix(c, rgb(0, 0, 0), 0.35f)}};
    grad_rrect(23.5f, 6.5f, 130.5f, 18.5f, 5, s, 2);
    ALLEGRO_COLOR shadow = light_ink ? rgba(0, 0, 0, 0.6f) : rgba(255, 255, 255, 0.35f);
    draw_text(face_sans, 11, shadow, 77.6f, 5.6f, ALLEGRO_ALIGN_CENTRE, l.text);
    draw_text(face_sans, 11, ink, 77, 5, ALLEGRO_ALIGN_CENTRE, l.text);
}

void draw_player_label(int p) { draw_label_strip(label_strips[p]); }
void draw_computer_label(int p) { draw_label_strip(computer_label_strips[p]); }

// Plate behind "Enter - to nowa gra", 330 × 33.
void draw_enter_plate(int)
{
    gold_rim(0, 0, 330, 33, 12);
    stop s[3] = {{0, rgb(40, 20, 80)}, {0.5f, rgb(20, 10, 50)}, {1, rgb(8, 4, 26)}};
    grad_rrect(3, 3, 327, 30, 10, s, 3);
    gloss_rrect(3, 3, 327, 30, 10, 0.2f);
}

// ---- Buttons ----

// One of the three buttons of the bottom row, 175 × 29: each next button covers all but
// its first 119 columns, so the row reads as one segmented bar.
void draw_button(int)
{
    fill_rrect(0, 0, 175, 29, 8, rgb(0, 0, 0));
    stop s[3] = {{0, rgb(240, 200, 110)}, {0.5f, rgb(170, 118, 36)}, {1, rgb(90, 56, 10)}};
    grad_rrect(1, 1, 185, 28, 7, s, 3);
    stop f[3] = {{0, rgb(56, 60, 86)}, {0.5f, rgb(28, 30, 50)}, {1, rgb(10, 10, 22)}};
    grad_rrect(3, 3, 185, 26, 5, f, 3);
    gloss_rrect(3, 3, 185, 26, 5, 0.16f);
}

// The solve button, 160 × 29, with a teal rim.
void draw_solve_button(int)
{
    fill_rrect(0, 0, 160, 29, 8, rgb(0, 0, 0));
    stop s[3] = {{0, rgb(120, 240, 230)}, {0.5f, rgb(20, 140, 140)}, {1, rgb(4, 60, 64)}};
    grad_rrect(1, 1, 159, 28, 7, s, 3);
    stop f[3] = {{0, rgb(30, 56, 66)}, {0.5f, rgb(12, 30, 38)}, {1, rgb(4, 12, 18)}};
    grad_rrect(3, 3, 157, 26, 5, f, 3);
    gloss_rrect(3, 3, 157, 26, 5, 0.16f);
}

// The solve button held down while solving, 175 × 30: pushed in and lit gold; its last
// 15 columns stay empty so nothing of it is left when the normal button returns.
void draw_solve_pressed(int)
{
    fill_rrect(0, 0, 160, 29, 8, rgb(0, 0, 0));
    stop s[3] = {{0, rgb(255, 240, 150)}, {0.5f, rgb(230, 170, 50)}, {1, rgb(130, 80, 10)}};
    grad_rrect(1, 1, 159, 28, 7, s, 3);
    stop f[3] = {{0, rgb(4, 12, 18)}, {0.5f, rgb(10, 34, 42)}, {1, rgb(24, 66, 72)}};
    grad_rrect(3, 3, 157, 26, 5, f, 3);
}

// ---- Celebration ----

// Light bar at the ends of the scoreboard, 225 × 48, chase step j (1..3). Every step
// covers the same pixels, as the game never erases the one before.
void draw_ornament(int i)
{
    int j = i + 1;
    gold_rim(0, 22, 225, 46, 10);
    fill_rrect(3, 25, 222, 43, 8, rgb(40, 6, 24));
    for (int k = 0; k < 11; k++) {
        bool on = (k + 3 - j) % 3 == 0;
        bulb(12 + 20 * k, 34, 5, on ? 1.0f : 0.15f, k % 2 ? rgb(255, 90, 160) : rgb(255, 220, 110));
    }
}

// Board frame half lit in chase step i: the lights run round the frame.
void draw_lit_frame(int i)
{
    draw_board_frame(i);
}

// The title card's small board: four rows of tiles, hidden ones above and below the
// game's name, which lies on the rows either side of the title line's plate (panel rows
// 140 to 168 once the title scales the panel to 275). The same panel lies behind the
// board at (10, 10) and (470, 10), and the board's cells fall 44 pixels further left on
// the right-hand panel than on the left-hand one; the tiles keep to the parts that a
// board tile covers in both places (slots 42 wide from x 60, 112, 164 and 216, 62 high
// from y 30 every 64), so the table never shows them. Rows 0 and 3 leave out the corner
// places, which the board shows empty.
void draw_title_tiles()
{
    static const float slot_x[4] = {60, 112, 164, 216};
    static const float tile_y[4] = {41, 94, 170, 223};
    static const char* const rows[4] = {" ~~ ", "TREB", "ULON", " ~~ "};
    const float w = 40, h = 45;
    size_glyphs();
    const float px = glyph_px * h / 62;
    for (int row = 0; row < 4; row++) {
        for (int col = 0; col < 4; col++) {
            char c = rows[row][col];
            if (c == ' ')
                continue;
            float x = slot_x[col] + 1, y = tile_y[row];
            draw_tile_box(x, y, w, h, c == '~' ? 1 : 2);
            if (c == '~')
                continue;
            char text[2] = {c, 0};
            float tw, t, b, l;
            text_box(face_sans, px, text, &tw, &t, &b, &l);
            float tx = x + w / 2 - (l + tw / 2), ty = y + h / 2 - (t + b) / 2;
            draw_text(face_sans, px, rgba(255, 255, 255, 0.9f), tx, ty + 0.8f, 0, text);
            draw_text(face_sans, px, ink(), tx, ty, 0, text);
        }
    }
}

// The board frame half as the table shows it, with the title card's tiles where the
// board's own tiles always lie over them.
void draw_frame(int)
{
    draw_board_frame(-1);
    draw_title_tiles();
}

void draw_tile_region(int i) { draw_tile(i); }

} // namespace

// Red and blue strips carry white letters, the gold one dark letters.
const label_strip label_strips[] = {
    {"GRACZ 1", {190, 30, 30}, {255, 255, 255}},
    {"GRACZ 2", {236, 178, 20}, {44, 26, 0}},
    {"GRACZ 3", {30, 84, 196}, {255, 255, 255}},
};
const int label_strip_count = sizeof label_strips / sizeof label_strips[0];
const label_strip computer_label_strips[] = {
    {"KOMPUTER", {190, 30, 30}, {255, 255, 255}},
    {"KOMPUTER", {236, 178, 20}, {44, 26, 0}},
    {"KOMPUTER", {30, 84, 196}, {255, 255, 255}},
};

const sheet_region sheet_regions[] = {
    {"tile", "board tiles by kind: 0 empty, 1 hidden letter, 2 uncovered", 0, 0, 50, 62, 3, 52, draw_tile_region, 0, 0, 2, 2, 46, 58, 97},
    {"key glow", "added at a fifth over the key under the pointer", 225, 0, 32, 38, 1, 0, draw_key_glow, 0, 0, 2, 2, 28, 34, 90},
    {"marker", "wheel marker at rest, at (579, 368)", 270, 30, 27, 27, 1, 0, draw_marker_rest, 0, 0, 6, 6, 4, 4, 20},
    {"marker flick", "wheel marker flicked by a peg, at (580, 368)", 298, 30, 27, 27, 1, 0, draw_marker_flick, 0, 0, 6, 6, 4, 4, 20},
    {"column", "pole behind a board column, 280 high, flipped vertically", 350, 40, 15, 280, 1, 0, draw_column_strip, 0, 0, 4, 0, 7, 280, 60},
    {"column short", "pole behind the two end columns, 220 high, flipped", 350, 40, 15, 220, 1, 0, nullptr, 0, 0, 4, 0, 7, 220, 60},
    {"frame", "board frame panel at (10, 10) and (470, 10); the title picture, scaled to 275", 380, 0, 313, 313, 1, 0, draw_frame, 0, 0, 40, 2, 230, 20, 40},
    {"enter plate", "plate behind \"Enter - to nowa gra\" at (235, 214)", 730, 140, 330, 33, 1, 0, draw_enter_plate, 0, 0, 6, 4, 318, 25, 95},
    {"player plate", "player plate of the table at (160 + 163 p, 303)", 730, 250, 154, 36, 1, 0, draw_player_plate, 0, 0, 4, 2, 146, 32, 95},
    {"current plate", "plate of the current player", 730, 290, 154, 36, 1, 0, draw_current_plate, 0, 0, 4, 2, 146, 32, 95},
    {"amount box", "the current plate's amount window, redrawn after each payment", 770, 290, 104, 36, 1, 0, nullptr, 0, 0, 2, 4, 98, 28, 95},
    {"button", "WYJŚCIE, OPIS GRY, INFO at (30 + 119 b, 570)", 890, 250, 175, 29, 1, 0, draw_button, 0, 0, 3, 3, 170, 23, 95},
    {"solve", "\"Odgaduję hasło\" at (387, 570)", 890, 311, 160, 29, 1, 0, draw_solve_button, 0, 0, 4, 3, 152, 23, 95},
    {"solve pressed", "\"Odgaduję hasło\" while solving, at (387, 571)", 890, 341, 175, 30, 1, 0, draw_solve_pressed, 0, 0, 4, 3, 152, 23, 80},
    {"stand", "wheel stand at (524, 334), a ring of bulbs round the wheel", 0, 70, 350, 350, 1, 0, draw_wheel_stand, 0, 0, 60, 60, 236, 236, 70},
    {"stand top", "top ten rows of the stand, redrawn over the celebration", 0, 70, 350, 10, 1, 0, nullptr, 0, 0, 170, 6, 16, 4, 5},
    {"swatch", "stretched as the letter-panel veil and the results table's ground", 120, 120, 10, 10, 1, 0, draw_swatch, 0, 0, 0, 0, 10, 10, 100},
    {"used veil", "laid tinted over a used key", 150, 100, 28, 35, 1, 0, draw_used_veil, 0, 0, 0, 0, 28, 35, 100},
    {"panel plate", "plate under the letter keys and the results table, at (30, 440)", 350, 340, 470, 110, 1, 0, draw_panel_plate, 0, 0, 5, 5, 460, 100, 95},
    {"category", "category plate at (291, 7), 44 high at a new table", 830, 400, 220, 44, 1, 0, draw_category_plate, 0, 0, 4, 3, 212, 27, 60},
    {"category 40", "category plate again, 40 high, under a new label", 830, 400, 220, 40, 1, 0, nullptr, 0, 0, 4, 3, 212, 27, 60},
    {"meter", "power meter frame at (390, 385)", 0, 420, 170, 28, 1, 0, draw_meter_frame, 0, 0, 5, 0, 131, 28, 95},
    {"meter track", "empty meter track, drained by the spin two pixels aside", 5, 420, 121, 25, 1, 0, nullptr, 0, 0, 0, 0, 121, 25, 100},
    {"title swatch", "stretched behind the title line", 10, 430, 5, 5, 1, 0, draw_title_swatch, 0, 0, 0, 0, 5, 5, 100},
    {"stage plate", "stage plate at (35, 385)", 175, 420, 155, 25, 1, 0, draw_stage_plate, 0, 0, 8, 2, 139, 21, 95},
    {"stage plate end", "right end of the stage plate, again at (165, 385)", 272, 420, 57, 25, 1, 0, nullptr, 0, 0, 0, 2, 48, 21, 95},
    {"stage marker", "one lit marker per stage reached", 330, 420, 13, 13, 1, 0, draw_stage_marker, 0, 0, 3, 3, 7, 7, 70},
    {"label", "label strip under the current player's plate, one per seat", 0, 470, 163, 25, label_strip_count, label_strip_width, draw_player_label, 0, 0, 26, 8, 102, 10, 25},
    {"computer label", "label strip under the plate of a seat the computer plays", computer_label_x, computer_label_y, 163, 25, label_strip_count, label_strip_width, draw_computer_label, 0, 0, 26, 8, 102, 10, 25},
    {"fade swatch", "stretched over the screen as the title fades out", 970, 480, 5, 5, 1, 0, draw_fade_swatch, 0, 0, 0, 0, 5, 5, 100},
    {"glyph", "letter of key k on an uncovered tile, at the tile's (7, 6)", 0, 500, 34, 48, 32, 34, draw_glyph, 7, 6, 0, 0, 34, 48, 100},
    {"caption", "the eleven caption tiles of the game-over screen", 0, 550, 34, 48, 11, 34, draw_caption, 6, 7, 0, 0, 34, 48, 100},
    {"ornament", "light bars at the ends of the scoreboard, chase steps 1..3", 380, 550, 225, 48, 3, 227, draw_ornament, 0, 0, 12, 26, 200, 16, 40},
    {"key", "face of letter key k, on a 28 × 34 pitch", 0, 600, 29, 36, 32, 28, draw_key, 0, 0, 0, 0, 29, 36, 100},
    {"lit frame", "board frame half in chase steps 0..3, overlapping by 3 columns", 0, 640, 313, 313, 4, 310, draw_lit_frame, 0, 0, 40, 2, 230, 20, 40},
};
const int sheet_region_count = sizeof sheet_regions / sizeof sheet_regions[0];

ALLEGRO_BITMAP* make_sprite_sheet()
{
    ALLEGRO_BITMAP* sheet = al_create_bitmap(sheet_width, sheet_height);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(sheet);
    al_clear_to_color(al_map_rgb(255, 0, 255));
    // Copies land exactly as drawn, magenta included, so later rows (the swatches inside
    // the stand) overwrite earlier ones.
    for (int r = 0; r < sheet_region_count; r++) {
        const sheet_region& g = sheet_regions[r];
        if (!g.draw)
            continue;
        for (int i = 0; i < g.count; i++) {
            ALLEGRO_BITMAP* s = render_sprite(g.w, g.h, g.draw, i, g.origin_x, g.origin_y);
            al_set_target_bitmap(sheet);
            al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
            al_draw_bitmap(s, g.x + i * g.step_x, g.y, 0);
            al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
            al_destroy_bitmap(s);
        }
    }
    if (old)
        al_set_target_bitmap(old);
    return sheet;
}
