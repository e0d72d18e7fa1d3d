// The media generator's drawing kit and tables: sprite-sheet regions, wheel fields, samples.
#pragma once
#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <string>

// Every picture is drawn at this many times its size and averaged down, which gives
// smooth edges to primitives that the library draws without antialiasing.
constexpr int supersample = 4;

// Averages a picture drawn supersample times larger down to w x h: keyed, onto the
// sheet's magenta key; otherwise with its partial coverage as alpha.
ALLEGRO_BITMAP* reduce_supersampled(ALLEGRO_BITMAP* big, int w, int h, bool keyed);

// ---- Tables shared by the generator and its tests ----

// What a region of the sprite sheet is, and where its drawing comes from.
struct sheet_region {
    const char* name;      // short name, shown on the contact sheet
    const char* role;      // what the game does with it
    int x, y, w, h;        // first copy on the sheet
    int count, step_x;     // copies side by side (glyphs, keys, frames...)
    void (*draw)(int i);   // draws copy i in its own 1x coordinates; null: shares pixels drawn by another row
    float origin_x, origin_y; // where the copy's top-left lies in the drawing's coordinates
    int solid_x, solid_y, solid_w, solid_h; // part that must be fully drawn (w 0: none)
    int min_cover;         // percentage of the region that must be drawn
};
extern const sheet_region sheet_regions[];
extern const int sheet_region_count;

constexpr int sheet_width = 1243;
constexpr int sheet_height = 953;

// A label strip under the current player's plate on the scoreboard, one per seat, side by
// side on the sheet from (0, 470). Its text must read at 4.5:1 or better on every row of
// the strip behind it, so each strip has its own text colour.
struct label_strip {
    const char* text;
    unsigned char strip[3]; // the strip's colour at its middle row
    unsigned char ink[3];   // the text's colour
};
extern const label_strip label_strips[];
extern const int label_strip_count;
constexpr int label_strip_width = 163;

// The same strips again for a seat the computer plays, "KOMPUTER" in its seat's colours,
// side by side from (700, 190): free sheet space, so every other sprite stays where it was.
extern const label_strip computer_label_strips[];
constexpr int computer_label_x = 700, computer_label_y = 190;

// The title's light plate: the 5 x 5 pixels at (10, 430) stretched behind the title line.
// They lie inside the power meter's track, so the meter shows them at its left end too.
constexpr int title_plate_x = 10, title_plate_y = 430, title_plate_size = 5;

// The wheel: picture size, disc, and where it is drawn on the table.
constexpr int wheel_size = 320;           // square picture, pivot at (160, 160)
constexpr float wheel_radius = 158.0f;    // opaque disc around the pivot
constexpr int wheel_centre_x = 702, wheel_centre_y = 512;
constexpr int marker_x = 579, marker_y = 368, marker_size = 27;
// The game turns the wheel by 3.14/180 per degree, not pi/180.
constexpr double game_radians_per_degree = 0.017444444444444446;

// One field of the wheel, anticlockwise from STOP, which sits under the marker at rest.
struct wheel_field {
    const char* label;
    unsigned char r, g, b; // fill colour halfway out, what a test samples
};
extern const wheel_field wheel_fields[20];

// Bearing of the marker as seen from the wheel's centre, radians clockwise from straight up.
double marker_bearing();

// One of the game's samples.
struct sample_recipe {
    const char* file;
    const char* role;
    float min_seconds, max_seconds; // how long the sound may last
    float loudest_gain;             // the largest gain the game plays it at
    ALLEGRO_SAMPLE* (*make)();
};
extern const sample_recipe sample_recipes[7];

// ---- Pictures ----

// Loads the drawing fonts from the folder of the DejaVu faces; false when one is missing.
bool load_art_fonts(const char* dejavu_dir);
void free_art_fonts();

// Each returns a new memory bitmap, opaque, magenta (255, 0, 255) where nothing is drawn.
ALLEGRO_BITMAP* make_sprite_sheet();
ALLEGRO_BITMAP* make_wheel();
ALLEGRO_BITMAP* make_hit_mask(ALLEGRO_BITMAP* wheel);
ALLEGRO_BITMAP* make_table_picture();

// The board frame panel in its own 313 x 313 coordinates (art_table.cpp): phase -1 every
// bulb lit, 0..3 a chase step.
void draw_board_frame(int phase);

// Contact sheet and table previews, written into a folder for looking at.
bool write_previews(const char* folder, ALLEGRO_BITMAP* sheet, ALLEGRO_BITMAP* wheel,
                    ALLEGRO_BITMAP* mask, ALLEGRO_BITMAP* table_jpeg);

// ---- The drawing kit (art_draw.cpp) ----

// Renders w×h pixels by drawing at 4× in 1x coordinates and averaging down; pixels less than
// half covered become magenta, the rest opaque.
ALLEGRO_BITMAP* render_sprite(int w, int h, void (*draw)(int), int i, float origin_x = 0, float origin_y = 0);

enum font_face { face_sans, face_serif, face_mono };
// Text in 1x coordinates at the current sprite's scale; x_scale squeezes wide letters.
void draw_text(font_face face, float px, ALLEGRO_COLOR c, float x, float y, int align,
               const char* text, float angle = 0, float x_scale = 1);
// Width, top and bottom (relative to y) of a text's ink at px.
void text_box(font_face face, float px, const char* text, float* w, float* top, float* bottom,
              float* left = nullptr);

struct stop { float at; ALLEGRO_COLOR c; };
ALLEGRO_COLOR rgb(int r, int g, int b);
ALLEGRO_COLOR rgba(int r, int g, int b, float a); // premultiplied for the default blender
ALLEGRO_COLOR mix(ALLEGRO_COLOR a, ALLEGRO_COLOR b, float t);
void clip_band(float y1, float y2);  // clip further drawing to rows y1..y2 (1x)
void unclip();
// Moves the drawing origin of the current sprite by (dx, dy) in 1x coordinates.
void shift_origin(float dx, float dy);
// A rounded rectangle filled with a vertical gradient through stops (at 0..1 over its height).
void grad_rrect(float x1, float y1, float x2, float y2, float r, const stop* stops, int n);
void fill_rrect(float x1, float y1, float x2, float y2, float r, ALLEGRO_COLOR c);
// A disc shaded from the centre colour to the rim colour.
void radial_disc(float cx, float cy, float r, ALLEGRO_COLOR in, ALLEGRO_COLOR out);
// A blurred dark shape under a rounded rectangle.
void soft_shadow(float x1, float y1, float x2, float y2, float r, float spread, float alpha);
// Gloss: a white sheen over the top half of a rounded rectangle.
void gloss_rrect(float x1, float y1, float x2, float y2, float r, float strength);
// A light bulb of radius r, lit 0..1, with a halo when lit.
void bulb(float cx, float cy, float r, float lit, ALLEGRO_COLOR tint);
// The game's own font (DejaVu Sans Bold) at a pixel size, for previews.
ALLEGRO_FONT* game_font(int px);
// Deterministic pseudo-random numbers in 0..1 from a seed of our own.
float noise01(unsigned& state);
