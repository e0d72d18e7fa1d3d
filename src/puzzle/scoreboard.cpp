// The scoreboard across the middle of the table: the money the turn rules pay, drawn by
// the puzzle's own passes and by the screens above it.
#include <allegro5/allegro_font.h>

#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

// Redrawn whole from the game state each time: the backdrop copy erases the last
// player's plate and every amount. Draws into the current target. Amounts exist for
// stages 1..5 only, so beyond them nothing is drawn and the strip stays as it was. A seat
// the computer plays has its own label strip, "KOMPUTER", in a row of the sheet of its own.
void draw_scoreboard()
{
    if (stage < 1 || stage > stage_count)
        return;
    int p = player;
    repaint_from_backdrop(160, 303, 480, 50);
    al_draw_bitmap_region(sprite_sheet, 730, 290, 154, 36, 160 + 163 * p, 303, 0);
    al_draw_textf(font_large, al_map_rgb(20, 240, 20), 174 + 163 * p, 308, 0, "%d", p + 1);
    const int label_y = computer_seat[p] ? 190 : 470, label_x = computer_seat[p] ? 700 : 0;
    al_draw_bitmap_region(sprite_sheet, label_x + 163 * p, label_y, 163, 25, 160 + 163 * p, 333, 0);
    for (int i = 0; i < player_count; i++)
        al_draw_textf(font_large, al_map_rgb(0, 0, 0), 298 + 163 * i, 309, ALLEGRO_ALIGN_RIGHT,
                      " %d", score[i][stage]);
}
