// The opening title sequence.
#include <allegro5/allegro_font.h>

#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// The title picture, its bar and the title line, on the canvas as start-up left it.
static void compose_title()
{
    al_set_target_bitmap(canvas);
    al_draw_scaled_bitmap(sprite_sheet, 380, 0, 313, 313, 250, 162, 275, 275, 0);
    al_draw_scaled_bitmap(sprite_sheet, 10, 430, 5, 5, 355, 285, 210, 25, 0);
    al_draw_text(font_large, al_map_rgb(111, 111, 111), 365, 285, 0, "Trebulon  v 1.1");
}

// 35 steps of 0.15 s: each adds k/255 of the canvas to what the screen holds and keeps
// the rest, so the picture builds up over the steps.
static void fade_in(double& due)
{
    for (int k = 0; k < 35; k++) {
        al_set_target_bitmap(platform_backbuffer());
        al_draw_tinted_bitmap(canvas, al_map_rgba(k, k, k, k), 0, 0, 0);
        platform_flip();
        rest_on_schedule(due, 0.15);
    }
}

// 45 steps of 0.05 s, each laying the dark swatch at alpha k/255 over the screen.
static void fade_out(double& due)
{
    for (int k = 0; k < 45; k++) {
        al_set_target_bitmap(platform_backbuffer());
        al_draw_tinted_scaled_bitmap(sprite_sheet, al_map_rgba(k, k, k, k), 970, 480, 5, 5, 0, 0,
                                     800, 600, 0);
        platform_flip();
        rest_on_schedule(due, 0.05);
    }
}

// Cannot be skipped: it reads no input. Rests 35 x 0.15 + 1.0 + 45 x 0.05 = 8.5 s on one
// schedule, so it lasts 8.5 s wherever flips take less than a step, and leaves the canvas
// black with the back buffer as the drawing target.
void show_title_screen()
{
    double due = platform_clock();
    compose_title();
    fade_in(due);
    rest_on_schedule(due, 1.0);
    fade_out(due);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_set_target_bitmap(platform_backbuffer());
}
