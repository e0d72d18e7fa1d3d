// The game's icon: the prize wheel seen small, with its field colours, brass rim and hub.
#include "art_icon.h"

#include "art.h"

#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <cmath>
#include <string>

namespace {

// The icon is laid out in 256 units across, whatever its size in pixels.
constexpr float units = 256, centre = 128;

// The wheel without its labels, which no icon size could show: field colours in their
// order round the wheel, cream spokes, shading near hub and rim, a brass rim with pegs
// where they would still be seen.
void draw_icon_wheel(int size)
{
    const float step = 2 * ALLEGRO_PI / 20;
    radial_disc(centre, centre, 125, rgb(90, 58, 10), rgb(90, 58, 10));
    for (int k = 0; k < 20; k++) {
        const wheel_field& f = wheel_fields[k];
        float start = -ALLEGRO_PI / 2 - step / 2 - k * step;
        al_draw_filled_pieslice(centre, centre, 112, start, step, rgb(f.r, f.g, f.b));
    }
    al_draw_circle(centre, centre, 106, rgba(0, 0, 0, 0.15f), 12);
    al_draw_circle(centre, centre, 52, rgba(0, 0, 0, 0.18f), 24);
    // Spokes at least about a pixel wide at every size, or the small icons lose them.
    float spoke = std::fmax(2.0f, units / size);
    for (int k = 0; k < 20; k++) {
        float a = -ALLEGRO_PI / 2 - step / 2 - k * step;
        al_draw_line(centre + 40 * std::cos(a), centre + 40 * std::sin(a), centre + 112 * std::cos(a),
                     centre + 112 * std::sin(a), rgb(255, 246, 214), spoke);
    }
    al_draw_circle(centre, centre, 118, rgb(232, 186, 80), 11);
    al_draw_circle(centre, centre, 118, rgb(255, 236, 160), 3.5f);
    if (size < 128)
        return;
    for (int k = 0; k < 20; k++) {
        float a = -ALLEGRO_PI / 2 - step / 2 - k * step;
        float x = centre + 106 * std::cos(a), y = centre + 106 * std::sin(a);
        radial_disc(x, y, 4.5f, rgb(60, 36, 4), rgb(60, 36, 4));
        radial_disc(x, y, 3.4f, rgb(255, 250, 220), rgb(200, 150, 50));
    }
}

// The hub, larger than on the table wheel so that its T still reads at 48 pixels.
void draw_icon_hub(ALLEGRO_FONT* serif, float scale)
{
    radial_disc(centre, centre, 46, rgb(60, 36, 4), rgb(60, 36, 4));
    radial_disc(centre, centre, 43.5f, rgb(255, 236, 150), rgb(170, 110, 30));
    radial_disc(centre, centre, 34, rgb(20, 30, 90), rgb(8, 10, 40));
    int x, y, w, h;
    al_get_text_dimensions(serif, "T", &x, &y, &w, &h);
    ALLEGRO_TRANSFORM pixels;
    al_identity_transform(&pixels);
    al_use_transform(&pixels);
    al_draw_text(serif, rgb(255, 220, 110), centre * scale - x - w / 2.0f, centre * scale - y - h / 2.0f,
                 0, "T");
    ALLEGRO_TRANSFORM layout;
    al_identity_transform(&layout);
    al_scale_transform(&layout, scale, scale);
    al_use_transform(&layout);
    radial_disc(centre - 12, centre - 13, 13, rgba(255, 255, 255, 0.3f), rgba(255, 255, 255, 0));
}

} // namespace

ALLEGRO_BITMAP* make_icon(int size, const char* dejavu_dir)
{
    const float scale = size * supersample / units;
    std::string serif_path = std::string(dejavu_dir) + "/DejaVuSerif-Bold.ttf";
    ALLEGRO_FONT* serif = al_load_ttf_font(serif_path.c_str(), (int)std::lround(62 * scale), 0);
    if (!serif)
        return nullptr;
    ALLEGRO_BITMAP* old_target = al_get_target_bitmap();
    ALLEGRO_BITMAP* big = al_create_bitmap(size * supersample, size * supersample);
    al_set_target_bitmap(big);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    ALLEGRO_TRANSFORM layout;
    al_identity_transform(&layout);
    al_scale_transform(&layout, scale, scale);
    al_use_transform(&layout);
    draw_icon_wheel(size);
    draw_icon_hub(serif, scale);
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
    ALLEGRO_BITMAP* out = reduce_supersampled(big, size, size, false);
    al_destroy_bitmap(big);
    al_destroy_font(serif);
    if (old_target)
        al_set_target_bitmap(old_target);
    return out;
}
