// Frame output: the way a finished canvas reaches the screen, and the drawing that every
// part of the table shares.
#include <cstring>

#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// Leaves the back buffer as the drawing target: whoever draws next picks the canvas.
void present_frame()
{
    al_set_target_bitmap(platform_backbuffer());
    al_draw_bitmap(canvas, 0, 0, 0);
    platform_flip();
    frames_presented++;
    if (between_frames)
        between_frames();
}

void (*between_frames)();

// Some drawing builds on what the canvas held (a veil's edge darkens pass after pass
// until it can darken no more), so only pixels can tell that a pass changed nothing.
bool keep_canvas_copy()
{
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(canvas, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    if (!region)
        return false;
    size_t row = 800 * static_cast<size_t>(region->pixel_size);
    bool same = kept_canvas.size() == 600 * row;
    kept_canvas.resize(600 * row);
    for (int y = 0; y < 600; y++) {
        const char* pixels = static_cast<const char*>(region->data) + y * region->pitch;
        char* kept = &kept_canvas[y * row];
        if (same && std::memcmp(kept, pixels, row) != 0)
            same = false;
        std::memcpy(kept, pixels, row);
    }
    al_unlock_bitmap(canvas);
    return same;
}

// The backdrop holds the composed table furniture, so a repaint brings plates and labels back.
void repaint_from_backdrop(int x, int y, int width, int height)
{
    al_draw_bitmap_region(backdrop, x, y, width, height, x, y, 0);
}

// Tiles and glyphs all come from the sprite sheet, so they are drawn in one batch.
void draw_board()
{
    al_hold_bitmap_drawing(true);
    for (int k = 1; k <= cell_count; k++) {
        al_draw_bitmap_region(sprite_sheet, 52 * cell_kind[k], 0, 50, 62, cell_x[k], cell_y[k], 0);
        if (cell_letter[k] != 0)
            al_draw_bitmap_region(sprite_sheet, 34 * cell_letter[k] - 34, 500, 34, 48,
                                  cell_x[k] + 7, cell_y[k] + 6, 0);
    }
    al_hold_bitmap_drawing(false);
}
