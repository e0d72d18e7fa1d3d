// The wheel spin with its power meter, and the drawing of the wheel and its marker.
#include "shell/state.h"
#include "wheel/wheel.h"

// The picture kolo6.png must show these fields anticlockwise from STOP, STOP centred
// under the marker at rotation 0.
const int wheel_fields[21] = {
    0, 100, 300, 250, 1000, -1, 100, 250, 50, 150, 400,
    200, 50, 300, 1500, -1, 150, 400, 200, 500, 0,
};

// Degrees become radians by 3.14/180, not pi/180: a full turn of 360 is a little short
// of a real one, and the wheel's pictures and fields are laid out for exactly that.
void draw_wheel()
{
    double radians = wheel_angle * 0.017444444444444446;
    al_draw_rotated_bitmap(wheel_image, wheel_width / 2, wheel_height / 2, 702, 512,
                           static_cast<float>(radians), 0);
}

void draw_wheel_marker()
{
    al_draw_bitmap_region(sprite_sheet, 270, 30, 27, 27, 579, 368, 0);
}

// Not built yet: the spin comes with the wheel's own work.
void spin_wheel()
{
}
