// The drawing kit: supersampled sprites, gradients, bevels, gloss, bulbs and text, on Allegro.
#include "art.h"

#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {


std::string font_dir;
// Loaded faces by key, owned here. A load that failed is kept as null, and every pointer handed
// out stays usable only until free_art_fonts.
std::map<int, ALLEGRO_FONT*> fonts;
ALLEGRO_TRANSFORM sprite_transform; // 1x sprite coordinates to the big bitmap's pixels

const char* face_file(font_face face)
{
    switch (face) {
    case face_serif: return "DejaVuSerif-Bold.ttf";
    case face_mono: return "DejaVuSansMono-Bold.ttf";
    default: return "DejaVuSans-Bold.ttf";
    }
}

// The face at a pixel size in the big bitmap's pixels, loaded once.
ALLEGRO_FONT* font_at(font_face face, int big_px)
{
    // Face and size share one integer: face_mono (2) at 160 pixels gives 200160. Sizes must stay
    // below 100000, or two faces would share a key.
    int key = face * 100000 + big_px;
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    std::string path = font_dir + "/" + face_file(face);
    ALLEGRO_FONT* f = al_load_ttf_font(path.c_str(), big_px, 0);
    // A failed load is stored too, so later calls get null from the cache without trying the disk
    // again.
    fonts[key] = f;
    return f;
}

} // namespace

// Averages a picture drawn supersample times larger down to w x h. Allegro holds the
// drawing premultiplied, so coverage is divided out of each colour. Keyed, a pixel less
// than half covered becomes magenta, the sheet's key, and the rest opaque; otherwise
// partial coverage stays as alpha, for pictures with a soft edge on any background.
ALLEGRO_BITMAP* reduce_supersampled(ALLEGRO_BITMAP* big, int w, int h, bool keyed)
{
    ALLEGRO_BITMAP* out = al_create_bitmap(w, h);
    // This format puts the bytes in memory as red, green, blue, alpha, so index 3 is alpha in the
    // sums below.
    ALLEGRO_LOCKED_REGION* src = al_lock_bitmap(big, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    ALLEGRO_LOCKED_REGION* dst = al_lock_bitmap(out, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    // Samples per output pixel: 16. A fully opaque block therefore sums to 255 * 16 = 4080 in
    // alpha.
    const int n = supersample * supersample;
    for (int y = 0; y < h; y++) {
        unsigned char* row = (unsigned char*)dst->data + y * dst->pitch;
        for (int x = 0; x < w; x++) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < supersample; j++) {
                // Rows are reached through pitch, which need not equal the width times four and
                // may even be negative.
                const unsigned char* s = (const unsigned char*)src->data +
                                         (y * supersample + j) * src->pitch + x * supersample * 4;
                for (int i = 0; i < supersample * 4; i++)
                    sum[i & 3] += s[i];
            }
            unsigned char* d = row + x * 4;
            // Exactly half covered still counts as drawn: 8 opaque samples sum to 2040, and 4080
            // is not below 4080. With 7 the doubled sum is 3570 and the pixel turns magenta.
            if (keyed && sum[3] * 2 < 255 * n) {
                d[0] = 255, d[1] = 0, d[2] = 255, d[3] = 255;
                continue;
            }
            for (int c = 0; c < 3; c++) {
                // Dividing by the alpha sum restores the full colour: a red sum of 1024 over an
                // alpha sum of 2040 gives 128, not the darker 64 of a plain average. An empty
                // block gives 0 instead of a division by zero.
                int v = sum[3] ? (sum[c] * 255 + sum[3] / 2) / sum[3] : 0;
                // A colour sum larger than its alpha sum would exceed 255, and the cast to a byte
                // would wrap it round.
                d[c] = (unsigned char)(v > 255 ? 255 : v);
            }
            d[3] = keyed ? 255 : (unsigned char)((sum[3] + n / 2) / n);
            // A drawn pixel may not be the keying colour itself.
            if (keyed && d[0] == 255 && d[1] == 0 && d[2] == 255)
                d[1] = 1;
        }
    }
    al_unlock_bitmap(out);
    al_unlock_bitmap(big);
    return out;
}


bool load_art_fonts(const char* dejavu_dir)
{
    font_dir = dejavu_dir;
    // One trial size per face shows early whether it can be opened; draw_text would otherwise
    // leave its text out without a word.
    for (font_face f : {face_sans, face_serif, face_mono})
        if (!font_at(f, 40))
            return false;
    return true;
}

// Font pointers obtained earlier, game_font's among them, are invalid after this. Clearing the map
// also forgets failed loads, so they can be tried again.
void free_art_fonts()
{
    for (auto& f : fonts)
        if (f.second)
            al_destroy_font(f.second);
    fonts.clear();
}

// The caller owns the result. The transform lives in the shared sprite_transform, so draw must not
// call render_sprite itself: the outer sprite's text and clipping would then use the inner one's
// origin.
ALLEGRO_BITMAP* render_sprite(int w, int h, void (*draw)(int), int i, float origin_x, float origin_y)
{
    ALLEGRO_BITMAP* old_target = al_get_target_bitmap();
    ALLEGRO_BITMAP* big = al_create_bitmap(w * supersample, h * supersample);
    al_set_target_bitmap(big);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_identity_transform(&sprite_transform);
    // The origin is in 1x units, so it is subtracted before scaling. With origin 10, x = 12 lands
    // at (12 - 10) * 4 = 8; in the other order it would be 38.
    al_translate_transform(&sprite_transform, -origin_x, -origin_y);
    al_scale_transform(&sprite_transform, supersample, supersample);
    al_use_transform(&sprite_transform);
    draw(i);
    ALLEGRO_TRANSFORM id;
    al_identity_transform(&id);
    al_use_transform(&id);
    ALLEGRO_BITMAP* out = reduce_supersampled(big, w, h, true);
    al_destroy_bitmap(big);
    if (old_target)
        al_set_target_bitmap(old_target);
    return out;
}

void draw_text(font_face face, float px, ALLEGRO_COLOR c, float x, float y, int align,
               const char* text, float angle, float x_scale)
{
    // The font is loaded at its enlarged size instead of being stretched, so its outlines stay
    // sharp: 13.5 becomes 54 pixels.
    ALLEGRO_FONT* f = font_at(face, (int)std::lround(px * supersample));
    if (!f)
        return;
    float bx = x, by = y;
    // Only the anchor point goes through the sprite's transform. The glyphs are already four times
    // larger, and scaling them again would make them sixteen times px.
    al_transform_coordinates(&sprite_transform, &bx, &by);
    ALLEGRO_TRANSFORM t;
    al_identity_transform(&t);
    // Squeezing comes first so that it acts along the text's own baseline; turning follows while
    // the anchor is still at zero, which makes it the pivot.
    al_scale_transform(&t, x_scale, 1);
    al_rotate_transform(&t, angle);
    al_translate_transform(&t, bx, by);
    al_use_transform(&t);
    al_draw_text(f, c, 0, 0, align, text);
    // The shapes drawn after the text rely on the sprite's transform being in force again.
    al_use_transform(&sprite_transform);
}

// Measures at the enlarged size and divides by four, so results can be fractions of a pixel.
// Without the font all of them are 0. Only left may be null.
void text_box(font_face face, float px, const char* text, float* w, float* top, float* bottom, float* left)
{
    ALLEGRO_FONT* f = font_at(face, (int)std::lround(px * supersample));
    int bx = 0, by = 0, bw = 0, bh = 0;
    if (f)
        al_get_text_dimensions(f, text, &bx, &by, &bw, &bh);
    *w = bw / (float)supersample;
    *top = by / (float)supersample;
    *bottom = (by + bh) / (float)supersample;
    if (left)
        *left = bx / (float)supersample;
}

ALLEGRO_COLOR rgb(int r, int g, int b) { return al_map_rgb(r, g, b); }

ALLEGRO_COLOR rgba(int r, int g, int b, float a)
{
    return al_map_rgba_f(r / 255.0f * a, g / 255.0f * a, b / 255.0f * a, a);
}

// Alpha is blended along with the colours, which suits premultiplied values. t is not limited to
// 0..1.
ALLEGRO_COLOR mix(ALLEGRO_COLOR a, ALLEGRO_COLOR b, float t)
{
    return al_map_rgba_f(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                         a.a + (b.a - a.a) * t);
}

// Clipping rectangles are in target pixels and ignore the transform, so both edges are converted
// first: rows 10..20 of a sprite with origin 0 become 40..80. A new band replaces the previous
// one.
void clip_band(float y1, float y2)
{
    float x = 0, a = y1, b = y2;
    al_transform_coordinates(&sprite_transform, &x, &a);
    x = 0;
    al_transform_coordinates(&sprite_transform, &x, &b);
    ALLEGRO_BITMAP* t = al_get_target_bitmap();
    al_set_clipping_rectangle(0, (int)std::floor(a), al_get_bitmap_width(t), (int)std::ceil(b - a));
}

void unclip()
{
    ALLEGRO_BITMAP* t = al_get_target_bitmap();
    al_set_clipping_rectangle(0, 0, al_get_bitmap_width(t), al_get_bitmap_height(t));
}

void shift_origin(float dx, float dy)
{
    ALLEGRO_TRANSFORM t;
    al_identity_transform(&t);
    al_translate_transform(&t, dx, dy);
    // Composing in this order applies the shift before the sprite's scaling, which keeps it in 1x
    // units. Shifts add up, so one is undone by its negative.
    al_compose_transform(&t, &sprite_transform);
    sprite_transform = t;
    al_use_transform(&sprite_transform);
}

// px is the true size here, not multiplied by supersample. The cache keeps ownership, so callers
// must not destroy the font.
ALLEGRO_FONT* game_font(int px) { return font_at(face_sans, px); }

// Half-width of a rounded rectangle's row at height y, as an inset from its sides.
static float rrect_inset(float y1, float y2, float r, float y)
{
    // Pythagoras on the corner circle: with y1 = 0, r = 5 and y = 2 the row is 3 from the circle's
    // centre, whose half-width there is 4, so the inset is 1. The fmax keeps rounding from giving
    // a negative root.
    if (y < y1 + r)
        return r - std::sqrt(std::fmax(0.0f, r * r - (y1 + r - y) * (y1 + r - y)));
    if (y > y2 - r)
        return r - std::sqrt(std::fmax(0.0f, r * r - (y - (y2 - r)) * (y - (y2 - r))));
    return 0;
}

// Colour of a gradient at fraction t of its height.
static ALLEGRO_COLOR gradient_at(const stop* stops, int n, float t)
{
    // Stops must ascend. Outside them the nearest colour holds. Two stops at the same place make a
    // hard edge, and their zero distance is never divided by, because the earlier test already
    // returned.
    if (t <= stops[0].at)
        return stops[0].c;
    for (int i = 0; i + 1 < n; i++)
        if (t <= stops[i + 1].at)
            return mix(stops[i].c, stops[i + 1].c, (t - stops[i].at) / (stops[i + 1].at - stops[i].at));
    return stops[n - 1].c;
}

// Fills a rounded rectangle row by row of the big bitmap, each row in one colour: every
// column of a row then gets exactly the same colour, which plates that the game stretches
// or repeats sideways rely on.
static void rows_rrect(float x1, float y1, float x2, float y2, float r, const stop* stops, int n, float t_end = 1)
{
    // Limits the radius to half the shorter side, so opposite corners cannot overlap.
    r = std::fmin(r, std::fmin((x2 - x1) / 2, (y2 - y1) / 2));
    const float step = 1.0f / supersample;
    // t_end cuts the shape short, but the corners and the gradient still follow the full height.
    float y_stop = y1 + (y2 - y1) * t_end;
    // Starts on a row boundary of the big bitmap: y1 = 10.1 starts at 10.0, and the first strip is
    // trimmed to 10.1..10.25. The step of 0.25 is exact in binary, so it does not drift.
    for (float y = std::floor(y1 * supersample) / supersample; y < y_stop; y += step) {
        float top = std::fmax(y, y1), bottom = std::fmin(y + step, y_stop);
        if (bottom <= top)
            continue;
        float yc = (top + bottom) / 2;
        float in = r > 0 ? rrect_inset(y1, y2, r, yc) : 0;
        ALLEGRO_COLOR c = gradient_at(stops, n, (yc - y1) / (y2 - y1));
        al_draw_filled_rectangle(x1 + in, top, x2 - in, bottom, c);
    }
}

void grad_rrect(float x1, float y1, float x2, float y2, float r, const stop* stops, int n)
{
    rows_rrect(x1, y1, x2, y2, r, stops, n);
}

void fill_rrect(float x1, float y1, float x2, float y2, float r, ALLEGRO_COLOR c)
{
    stop s[2] = {{0, c}, {1, c}};
    rows_rrect(x1, y1, x2, y2, r, s, 2);
}

void radial_disc(float cx, float cy, float r, ALLEGRO_COLOR in, ALLEGRO_COLOR out)
{
    // Two segments per unit of radius, within 24..360: radius 46 gets 92, radius 3.4 gets 24.
    const int seg = std::max(24, std::min(360, (int)(r * 2)));
    // The two extra vertices are the centre and a repeat of the first rim point, which closes the
    // fan.
    std::vector<ALLEGRO_VERTEX> v(seg + 2);
    v[0] = {cx, cy, 0, 0, 0, in};
    for (int i = 0; i <= seg; i++) {
        float a = i * 2 * ALLEGRO_PI / seg;
        v[i + 1] = {cx + r * std::cos(a), cy + r * std::sin(a), 0, 0, 0, out};
    }
    al_draw_prim(v.data(), nullptr, nullptr, 0, seg + 2, ALLEGRO_PRIM_TRIANGLE_FAN);
}

void soft_shadow(float x1, float y1, float x2, float y2, float r, float spread, float alpha)
{
    // Eight faint layers overlap, so darkness builds up towards the shape and thins out at spread.
    // Blending keeps the total a little under alpha: 0.4 gives about 0.34.
    const int layers = 8;
    for (int i = layers; i >= 1; i--) {
        float e = spread * i / layers;
        fill_rrect(x1 - e, y1 - e, x2 + e, y2 + e, r + e, rgba(0, 0, 0, alpha / layers));
    }
}

void gloss_rrect(float x1, float y1, float x2, float y2, float r, float strength)
{
    // The sheen fades to 15% of its strength at 0.48 of the height, where the rows also end;
    // without that limit the last colour would run on to the bottom.
    stop s[2] = {{0, rgba(255, 255, 255, strength)}, {0.48f, rgba(255, 255, 255, strength * 0.15f)}};
    rows_rrect(x1, y1, x2, y2, r, s, 2, 0.48f);
}

void bulb(float cx, float cy, float r, float lit, ALLEGRO_COLOR tint)
{
    unsigned char tr, tg, tb;
    al_unmap_rgb(tint, &tr, &tg, &tb);
    // The halo goes down first, so that the socket and the glass cover its middle.
    if (lit > 0)
        radial_disc(cx, cy, r * 2.4f, rgba(tr, tg, tb, 0.55f * lit), rgba(tr, tg, tb, 0));
    radial_disc(cx, cy, r + 0.8f, rgb(40, 26, 8), rgb(40, 26, 8)); // socket
    ALLEGRO_COLOR dim = mix(rgb(70, 46, 20), tint, 0.25f);
    ALLEGRO_COLOR hot = mix(tint, rgb(255, 255, 240), 0.75f);
    // Unlit, the glass runs from dim to a rim 30% darker; fully lit, from hot to a rim that is
    // nine tenths tint.
    radial_disc(cx, cy, r, mix(dim, hot, lit), mix(mix(dim, rgb(0, 0, 0), 0.3f), tint, lit * 0.9f));
    radial_disc(cx - r * 0.35f, cy - r * 0.35f, r * 0.35f, rgba(255, 255, 255, 0.35f + 0.5f * lit),
                rgba(255, 255, 255, 0));
}

// The caller keeps state between calls and must seed it with a nonzero value, since zero only ever
// yields zero.
float noise01(unsigned& state)
{
    // xorshift32: a fixed sequence, so every run draws the same stars and grain.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 24 bits fit a float exactly, so the result stays below 1: at most 16777215 / 16777216.
    return (state & 0xffffff) / float(0x1000000);
}
