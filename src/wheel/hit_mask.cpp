// The wheel's hit mask and overlay, and the prize readout.
#include "shell/state.h"
#include "wheel/wheel.h"

// The mask lags one poll behind the mouse, like every hit test of the game: it is read
// under pointer_x, pointer_y. Outside the picture al_get_pixel gives transparent black.
void sample_wheel_hover()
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

// Not built yet.
void draw_prize()
{
}
