// Input polling and the hit zones of the table.
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// Each range includes both ends. A key covers key_x < x <= key_x + 28 and
// key_y < y <= key_y + 34, so a key's left and top edge belong to its neighbour and the
// 32 keys tile the panel without gaps. Later tests win, but no two areas overlap.
int hit_zone(int x, int y)
{
    int zone = 0;
    for (int i = 1; i <= letter_count; i++)
        if (key_x[i] < x && x <= key_x[i] + 28 && key_y[i] < y && y <= key_y[i] + 34)
            zone = i;
    if (561 <= x && x <= 799 && 371 <= y && y <= 599)
        zone = zone_wheel;
    for (int b = 0; b < 3; b++) {
        int left = 32 + 118 * b;
        if (left < x && x <= left + 109 && 570 < y && y <= 595)
            zone = zone_exit + b;
    }
    // The solve button's picture is 160 wide from x = 387: the zone covers all of it.
    if (387 <= x && x <= 546 && 571 <= y && y <= 595)
        zone = zone_solve;
    return zone;
}

// The zone is worked out from the previous snapshot, not the one just read, so that
// hover_zone, pointer_x, pointer_y and button_down always describe the same instant.
void poll_input()
{
    hover_zone = 0;
    pointer_x = mouse_state.x;
    pointer_y = mouse_state.y;
    button_down = mouse_state.buttons;
    platform_read_mouse(&mouse_state);
    platform_read_keyboard(&keyboard_state);
    hover_zone = hit_zone(pointer_x, pointer_y);
}
