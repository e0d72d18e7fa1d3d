// The big pictures: the board frame, the wheel and its hit mask, and the table backdrop.
#include "art.h"

#include <allegro5/allegro_primitives.h>
#include <algorithm>
#include <cmath>
#include <vector>

// Fields anticlockwise from STOP; neighbours never share a colour, so the field under the
// marker can be told by colour alone.
const wheel_field wheel_fields[20] = {
    {"STOP", 236, 236, 236}, {"100", 226, 38, 44},   {"300", 40, 98, 220},  {"250", 250, 212, 40},
    {"1000", 140, 58, 200},  {"BANKRUT", 18, 18, 18}, {"100", 38, 176, 70},  {"250", 245, 138, 20},
    {"50", 60, 172, 240},    {"150", 230, 80, 160},  {"400", 150, 210, 40}, {"200", 226, 38, 44},
    {"50", 20, 168, 178},    {"300", 250, 212, 40},  {"1500", 28, 38, 120}, {"BANKRUT", 18, 18, 18},
    {"150", 40, 98, 220},    {"400", 245, 138, 20},  {"200", 38, 176, 70},  {"500", 20, 168, 178},
};

double marker_bearing()
{
    double dx = marker_x + marker_size / 2.0 - wheel_centre_x;
    double dy = marker_y + marker_size / 2.0 - wheel_centre_y;
    return std::atan2(dx, -dy);
}

namespace {

// Screen direction of a bearing (clockwise from straight up).
void bearing_vec(double b, float* x, float* y)
{
    *x = (float)std::sin(b);
    *y = (float)-std::cos(b);
}

// A wedge of a disc between two bearings and two radii, in one colour.
void wedge(float cx, float cy, float r1, float r2, double b1, double b2, ALLEGRO_COLOR c)
{
    // About a segment per degree keeps the rim round to a small fraction of a pixel.
    const int seg = std::max(4, (int)std::ceil(std::fabs(b2 - b1) * 180 / ALLEGRO_PI));
    std::vector<ALLEGRO_VERTEX> v;
    for (int s = 0; s <= seg; s++) {
        float x, y;
        bearing_vec(b1 + (b2 - b1) * s / seg, &x, &y);
        v.push_back({cx + x * r1, cy + y * r1, 0, 0, 0, c});
        v.push_back({cx + x * r2, cy + y * r2, 0, 0, 0, c});
    }
    al_draw_prim(v.data(), nullptr, nullptr, 0, (int)v.size(), ALLEGRO_PRIM_TRIANGLE_STRIP);
}

// A ring between two radii.
void ring(float cx, float cy, float r1, float r2, ALLEGRO_COLOR c)
{
    wedge(cx, cy, r1, r2, 0, 2 * ALLEGRO_PI, c);
}

// Label of field k along its centre line, reading from the rim towards the hub.
void field_label(float cx, float cy, int k, double bearing)
{
    const wheel_field& f = wheel_fields[k];
    bool word = f.label[0] < '0' || f.label[0] > '9';
    float px = word ? (f.label[1] == 'A' ? 15.5f : 19.0f) : 21.0f;
    float w, t, b, l;
    text_box(face_sans, px, f.label, &w, &t, &b, &l);
    float sx = w > 88 ? 88 / w : 1;
    float ox, oy;
    bearing_vec(bearing, &ox, &oy);
    float in_x = -ox, in_y = -oy; // towards the hub
    float angle = std::atan2(in_y, in_x);
    float perp_x = -std::sin(angle), perp_y = std::cos(angle);
    float start = 145 - l * sx;
    float off = -(t + b) / 2;
    float x = cx + ox * start + perp_x * off, y = cy + oy * start + perp_y * off;
    int lum = f.r * 3 + f.g * 6 + f.b;
    ALLEGRO_COLOR text = lum > 1500 ? rgb(30, 16, 8) : rgb(255, 255, 255);
    ALLEGRO_COLOR edge = lum > 1500 ? rgba(255, 255, 255, 0.5f) : rgba(0, 0, 0, 0.55f);
    if (k == 0)
        text = rgb(210, 16, 16);
    if (k == 14)
        text = rgb(255, 214, 80);
    for (int d = 0; d < 4; d++) {
        float ex = (d & 1 ? 0.9f : -0.9f), ey = (d & 2 ? 0.9f : -0.9f);
        draw_text(face_sans, px, edge, x + ex, y + ey, 0, f.label, angle, sx);
    }
    draw_text(face_sans, px, text, x, y, 0, f.label, angle, sx);
}

// The wheel in its own 320 × 320 coordinates, pivot at the centre.
void draw_wheel(int)
{
    const float c = wheel_size / 2.0f;
    const double step = 18 * ALLEGRO_PI / 180;
    double m = marker_bearing();
    ring(c, c, 0, wheel_radius, rgb(70, 44, 8));
    for (int k = 0; k < 20; k++) {
        // Field k lies 18k degrees anticlockwise of the marker, so turning the wheel
        // clockwise by 18k degrees brings it under the marker.
        double b = m - k * step;
        const wheel_field& f = wheel_fields[k];
        ALLEGRO_COLOR col = rgb(f.r, f.g, f.b);
        wedge(c, c, 30, 151, b - step / 2, b + step / 2, col);
        // Shading only near the hub and the rim, so the middle keeps the field's colour.
        wedge(c, c, 30, 56, b - step / 2, b + step / 2, rgba(0, 0, 0, 0.18f));
        wedge(c, c, 143, 151, b - step / 2, b + step / 2, rgba(0, 0, 0, 0.15f));
        wedge(c, c, 56, 62, b - step / 2, b + step / 2, rgba(0, 0, 0, 0.08f));
    }
    for (int k = 0; k < 20; k++) {
        double edge = m - k * step + step / 2;
        float x, y;
        bearing_vec(edge, &x, &y);
        float nx = -y * 0.7f, ny = x * 0.7f;
        ALLEGRO_VERTEX v[4] = {
            {c + x * 30 + nx, c + y * 30 + ny, 0, 0, 0, rgb(255, 246, 214)},
            {c + x * 151 + nx, c + y * 151 + ny, 0, 0, 0, rgb(255, 246, 214)},
            {c + x * 151 - nx, c + y * 151 - ny, 0, 0, 0, rgb(255, 246, 214)},
            {c + x * 30 - nx, c + y * 30 - ny, 0, 0, 0, rgb(255, 246, 214)},
        };
        al_draw_prim(v, nullptr, nullptr, 0, 4, ALLEGRO_PRIM_TRIANGLE_FAN);
    }
    for (int k = 0; k < 20; k++)
        field_label(c, c, k, m - k * step);
    // Rim of polished brass with a peg at every field edge.
    ring(c, c, 150.5f, 158, rgb(90, 58, 10));
    ring(c, c, 151.5f, 157, rgb(232, 186, 80));
    ring(c, c, 153.5f, 155.5f, rgb(255, 236, 160));
    for (int k = 0; k < 20; k++) {
        float x, y;
        bearing_vec(m - k * step + step / 2, &x, &y);
        radial_disc(c + x * 146, c + y * 146, 3.2f, rgb(60, 36, 4), rgb(60, 36, 4));
        radial_disc(c + x * 145.6f, c + y * 145.6f, 2.4f, rgb(255, 250, 220), rgb(200, 150, 50));
    }
    // Hub.
    radial_disc(c, c, 32, rgb(60, 36, 4), rgb(60, 36, 4));
    radial_disc(c, c, 30.5f, rgb(255, 236, 150), rgb(170, 110, 30));
    radial_disc(c, c, 23, rgb(20, 30, 90), rgb(8, 10, 40));
    float w, t, b, l;
    text_box(face_serif, 30, "T", &w, &t, &b, &l);
    draw_text(face_serif, 30, rgb(255, 220, 110), c - l - w / 2, c - (t + b) / 2, 0, "T");
    radial_disc(c - 8, c - 9, 9, rgba(255, 255, 255, 0.3f), rgba(255, 255, 255, 0));
}

} // namespace

// One panel of the board frame, 313 × 313, left-right symmetric: the table shows it at
// (10, 10) and (470, 10) unflipped, the celebration mirrors the left one. Its outer three
// columns stay empty because the celebration's steps share them on the sheet.
// phase −1: every bulb lit; 0..3: a chase step running round the panel.
void draw_board_frame(int phase)
{
    stop gold[5] = {{0, rgb(255, 236, 160)}, {0.04f, rgb(226, 172, 62)}, {0.5f, rgb(176, 122, 36)},
                    {0.96f, rgb(226, 172, 62)}, {1, rgb(120, 76, 18)}};
    fill_rrect(3, 0, 310, 313, 6, rgb(36, 20, 2));
    grad_rrect(4, 1, 309, 312, 5, gold, 5);
    stop chan[2] = {{0, rgb(74, 10, 40)}, {1, rgb(36, 2, 20)}};
    grad_rrect(6, 5, 307, 308, 4, chan, 2);
    stop lip[3] = {{0, rgb(255, 230, 140)}, {0.5f, rgb(190, 136, 44)}, {1, rgb(110, 70, 14)}};
    grad_rrect(30, 27, 283, 286, 5, lip, 3);
    stop inside[3] = {{0, rgb(8, 14, 42)}, {0.5f, rgb(12, 24, 64)}, {1, rgb(6, 10, 30)}};
    grad_rrect(33, 30, 280, 283, 4, inside, 3);
    clip_band(30, 283);
    radial_disc(156.5f, 150, 150, rgba(80, 120, 220, 0.28f), rgba(40, 60, 140, 0));
    unclip();
    // Lamps in the top corners, where the board has no cell.
    for (float x : {78.0f, 235.0f}) {
        radial_disc(x, 61, 20, rgba(255, 210, 120, 0.25f), rgba(255, 210, 120, 0));
        radial_disc(x, 61, 8, rgb(255, 246, 200), rgb(230, 150, 40));
        radial_disc(x - 2.2f, 58.8f, 2.6f, rgba(255, 255, 255, 0.9f), rgba(255, 255, 255, 0));
    }
    // 48 bulbs on a 23-pixel lattice, which the table's middle section continues.
    for (int n = 0; n < 48; n++) {
        int side = n / 12, i = n % 12;
        float a = 18.5f + 23 * i, b = 294.5f - 23 * i;
        float x = side == 0 ? a : side == 1 ? 294.5f : side == 2 ? b : 18.5f;
        float y = side == 0 ? 18.5f : side == 1 ? a : side == 2 ? 294.5f : b;
        float lit = phase < 0 ? 0.85f : (n % 4 == phase ? 1.0f : 0.12f);
        ALLEGRO_COLOR tint = phase < 0 ? rgb(255, 214, 120) : (n % 2 ? rgb(255, 110, 170) : rgb(255, 224, 120));
        bulb(x, y, 5, lit, tint);
    }
}

namespace {

// The middle of the board frame between the two panels: the bars carry on across.
void draw_frame_bridge()
{
    stop gold[5] = {{0, rgb(255, 236, 160)}, {0.04f, rgb(226, 172, 62)}, {0.5f, rgb(176, 122, 36)},
                    {0.96f, rgb(226, 172, 62)}, {1, rgb(120, 76, 18)}};
    grad_rrect(300, 11, 493, 322, 0, gold, 5);
    stop chan[2] = {{0, rgb(74, 10, 40)}, {1, rgb(36, 2, 20)}};
    for (float y : {15.0f, 291.0f})
        grad_rrect(300, y, 493, y + 27, 0, chan, 2);
    stop lip[3] = {{0, rgb(255, 230, 140)}, {0.5f, rgb(190, 136, 44)}, {1, rgb(110, 70, 14)}};
    grad_rrect(300, 37, 493, 296, 0, lip, 3);
    stop inside[3] = {{0, rgb(8, 14, 42)}, {0.5f, rgb(12, 24, 64)}, {1, rgb(6, 10, 30)}};
    grad_rrect(300, 40, 493, 293, 0, inside, 3);
    for (int k = 0; k < 7; k++)
        for (float y : {28.5f, 304.5f})
            bulb(327.5f + 23 * k, y, 5, 0.85f, rgb(255, 214, 120));
}

// The table backdrop, 800 × 600: stage, board frame, console and scoreboard rail.
void draw_table(int)
{
    stop sky[3] = {{0, rgb(20, 12, 48)}, {0.5f, rgb(10, 8, 30)}, {1, rgb(4, 4, 12)}};
    grad_rrect(-10, 0, 810, 600, 0, sky, 3);
    // Spotlights from above the stage.
    for (int s = 0; s < 4; s++) {
        float x = 80 + 213 * s;
        ALLEGRO_VERTEX v[3] = {{x, -10, 0, 0, 0, rgba(120, 140, 255, 0.10f)},
                               {x - 150 + s * 60, 610, 0, 0, 0, rgba(120, 140, 255, 0)},
                               {x + 10 + s * 60, 610, 0, 0, 0, rgba(120, 140, 255, 0)}};
        al_draw_prim(v, nullptr, nullptr, 0, 3, ALLEGRO_PRIM_TRIANGLE_LIST);
    }
    unsigned seed = 0x7e6b1u;
    for (int k = 0; k < 160; k++) {
        float x = noise01(seed) * 800, y = noise01(seed) * 600, a = 0.2f + 0.6f * noise01(seed);
        radial_disc(x, y, 1.3f, rgba(200, 210, 255, a), rgba(200, 210, 255, 0));
    }
    // Glow behind the wheel.
    radial_disc(702, 512, 260, rgba(255, 170, 60, 0.20f), rgba(255, 120, 40, 0));
    // The console that carries the meter, the letter panel and the buttons.
    soft_shadow(18, 372, 578, 620, 16, 8, 0.6f);
    stop desk[3] = {{0, rgb(20, 44, 60)}, {0.12f, rgb(10, 26, 38)}, {1, rgb(2, 8, 14)}};
    fill_rrect(17, 371, 579, 620, 16, rgb(150, 110, 40));
    grad_rrect(19, 373, 577, 620, 14, desk, 3);
    al_draw_filled_rectangle(30, 374, 566, 375, rgba(120, 220, 230, 0.4f));
    // The message band between the meter and the letter panel.
    stop band[2] = {{0, rgb(2, 10, 16)}, {1, rgb(4, 18, 26)}};
    grad_rrect(40, 409, 508, 439, 6, band, 2);
    draw_frame_bridge();
    for (float x : {10.0f, 470.0f}) {
        shift_origin(x, 10);
        draw_board_frame(-1);
        shift_origin(-x, -10);
    }
    // Scoreboard rail.
    soft_shadow(150, 298, 646, 358, 10, 5, 0.5f);
    fill_rrect(150, 298, 646, 358, 10, rgb(150, 110, 40));
    stop rail[2] = {{0, rgb(10, 40, 50)}, {1, rgb(2, 12, 18)}};
    grad_rrect(152, 300, 644, 356, 8, rail, 2);
}

} // namespace

ALLEGRO_BITMAP* make_wheel() { return render_sprite(wheel_size, wheel_size, draw_wheel, 0); }

ALLEGRO_BITMAP* make_table_picture() { return render_sprite(800, 600, draw_table, 0); }

ALLEGRO_BITMAP* make_hit_mask(ALLEGRO_BITMAP* wheel)
{
    // Draw the wheel exactly as the game does, unturned, and mark what it covers.
    ALLEGRO_BITMAP* keyed = al_clone_bitmap(wheel);
    al_convert_mask_to_alpha(keyed, al_map_rgb(255, 0, 255));
    ALLEGRO_BITMAP* mask = al_create_bitmap(800, 600);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(mask);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    int w = al_get_bitmap_width(keyed), h = al_get_bitmap_height(keyed);
    al_draw_rotated_bitmap(keyed, w / 2, h / 2, wheel_centre_x, wheel_centre_y, 0.0f, 0);
    ALLEGRO_LOCKED_REGION* lr = al_lock_bitmap(mask, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READWRITE);
    for (int y = 0; y < 600; y++) {
        unsigned char* row = (unsigned char*)lr->data + y * lr->pitch;
        for (int x = 0; x < 800; x++) {
            unsigned char* p = row + x * 4;
            bool on = p[3] > 0;
            // Any colour but black counts as wheel; the overlay darkens every one alike.
            p[0] = on ? 96 : 0, p[1] = on ? 96 : 0, p[2] = on ? 112 : 0, p[3] = 255;
        }
    }
    al_unlock_bitmap(mask);
    al_destroy_bitmap(keyed);
    if (old)
        al_set_target_bitmap(old);
    return mask;
}
