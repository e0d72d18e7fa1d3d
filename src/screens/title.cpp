// The opening title sequence.
#include <allegro5/allegro_font.h>

#include <algorithm>

#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/watch.h"
#include "shell/state.h"

// The title picture, its bar and the title line, on the canvas as start-up left it.
static void compose_title()
{
    al_set_target_bitmap(canvas);
    al_draw_scaled_bitmap(sprite_sheet, 380, 0, 313, 313, 250, 162, 275, 275, 0);
    al_draw_scaled_bitmap(sprite_sheet, 10, 430, 5, 5, 355, 285, 210, 25, 0);
    al_draw_text(font_large, al_map_rgb(111, 111, 111), 365, 285, 0, "Trebulon  v 1.1");
}

// Step k of the fade-in adds k/255 of the canvas to what the screen holds and keeps the
// rest, so the picture builds up over the 35 steps.
static void fade_in_step(int k)
{
    al_set_target_bitmap(platform_backbuffer());
    al_draw_tinted_bitmap(canvas, al_map_rgba(k, k, k, k), 0, 0, 0);
    platform_flip();
}

// 45 steps of 0.05 s, each laying the dark swatch at alpha k/255 over the screen.
static void fade_out(double& due)
{
    for (int k = 0; k < 45; k++) {
        al_set_target_bitmap(platform_backbuffer());
        al_draw_tinted_scaled_bitmap(sprite_sheet, al_map_rgba(k, k, k, k), 970, 480, 5, 5, 0, 0,
                                     800, 600, 0);
        platform_flip();
        platform_rest_on_schedule(due, 0.05);
    }
}

// Cannot be skipped: it reads no input. Rests 35 x 0.15 + 1.0 + 45 x 0.05 = 8.5 s on one
// schedule, so it lasts 8.5 s wherever flips take less than a step, and leaves the canvas
// black with the back buffer as the drawing target.
// The first step, at tint 0, leaves every pixel of the screen as it is, so it is shown
// without drawing, before the title is composed, and load (given at the game's start:
// the canvases and the media) runs in its rest; the window shows its first frame as soon
// as it is open. Loading that outlasts the rest delays the second step, and the fade
// keeps its pace from there.
static void run_title_screen(void (*load)())
{
    double due = platform_clock();
    al_set_target_bitmap(platform_backbuffer());
    platform_flip();
    if (load)
        load();
    compose_title();
    // Loading that outlasted the first rest moves the schedule on to now.
    due = std::max(due, platform_clock() - 0.15);
    platform_rest_on_schedule(due, 0.15);
    for (int k = 1; k < 35; k++) {
        fade_in_step(k);
        platform_rest_on_schedule(due, 0.15);
    }
    platform_rest_on_schedule(due, 1.0);
    fade_out(due);
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_set_target_bitmap(platform_backbuffer());
}

void show_title_screen(void (*load)())
{
    watch(watching.title, false);
    run_title_screen(load);
    watch(watching.title, true);
}
