// The letter panel and the spin prompt.
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// Every key is drawn from its face before its veil, so a used key's veil never darkens
// further from pass to pass. The plate behind the keys is drawn only after a spin that
// landed on an amount; otherwise the plate of the composed table stays.
static void draw_letter_keys()
{
    if (prize > 1)
        al_draw_bitmap_region(sprite_sheet, 350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10, 0);
    for (int k = 1; k <= letter_count; k++) {
        al_draw_bitmap_region(sprite_sheet, 28 * (k - 1), 600, 29, 36, key_x[k], key_y[k], 0);
        if (letter_used[k] == 1)
            al_draw_tinted_bitmap_region(sprite_sheet, al_map_rgba_f(0.2f, 0.3f, 0.2f, 0.5f), 150,
                                         100, 28, 35, key_x[k], key_y[k], 0);
    }
}

// Outside solve mode the prompt strip says to spin. Clearing the box at (385, 410) wipes
// the prize readout but its leftmost 5 pixels; the turn rules, running after this in the
// same pass, write the readout again while a letter may be chosen.
static void draw_spin_prompt()
{
    repaint_from_backdrop(385, 410, 120, 28);
    repaint_from_backdrop(40, 522, 450, 22);
    al_draw_text(font_large, al_map_rgb(200, 200, 122), 490, 520, ALLEGRO_ALIGN_RIGHT,
                 "Zakręć kołem >>>");
}

// The 32 letter keys with the used ones veiled, then, outside solve mode, the prompt.
void draw_letter_panel()
{
    draw_letter_keys();
    if (solve_mode == 0)
        draw_spin_prompt();
}
