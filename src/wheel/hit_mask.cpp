// The wheel's hit mask and overlay, and the prize readout.
#include "shell/shell.h"
#include "shell/watch.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// The mask lags one poll behind the mouse, like every hit test of the game: it is read
// under pointer_x, pointer_y. Outside the picture al_get_pixel gives transparent black.
static void read_wheel_hover()
{
    unsigned char red, green, blue;
    al_unmap_rgb(al_get_pixel(table_image, pointer_x, pointer_y), &red, &green, &blue);
    wheel_hover = red + green + blue;
}

// The mask's opaque disc, tinted almost transparent black, dims the wheel by 30/255.
void draw_wheel_overlay()
{
    al_draw_tinted_bitmap_region(table_image, al_map_rgba(0, 0, 0, 30), 538, 348, 320, 320,
                                 538, 348, 0);
}

// The readout box is restored from the backdrop first, so a shorter text never leaves
// parts of a longer one. Amounts are written " %d", right-aligned at x = 495: the
// leading blank falls left of the number and is not seen.
void draw_prize()
{
    repaint_from_backdrop(380, 410, 120, 28);
    if (prize > 0)
        al_draw_textf(font_large, al_map_rgb(200, 200, 0), 495, 415, ALLEGRO_ALIGN_RIGHT, " %d",
                      prize);
    if (prize == 0)
        al_draw_text(font_large, al_map_rgb(200, 200, 250), 495, 415, ALLEGRO_ALIGN_RIGHT, "STOP");
    if (prize == -1)
        al_draw_text(font_large, al_map_rgb(250, 50, 0), 495, 415, ALLEGRO_ALIGN_RIGHT, "BANKRUT");
}

void sample_wheel_hover()
{
    const int before = wheel_hover;
    read_wheel_hover();
    if (before == 0 && wheel_hover > 0)
        watch(watching.wheel_lit);
}
