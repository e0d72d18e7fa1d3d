// The table backdrop, composed at each stage start.
#include <allegro5/allegro_font.h>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// The label colour of the power meter and the stage plate.
static ALLEGRO_COLOR label_colour() { return al_map_rgb(0, 155, 133); }

// The board: its frame halves, the chrome poles behind the columns and the empty tiles.
// The poles are drawn flipped, so their foot stands at the top of the board. All of it
// comes from the sprite sheet, so it is drawn in one batch.
static void draw_board_furniture()
{
    al_hold_bitmap_drawing(true);
    al_draw_bitmap_region(sprite_sheet, 380, 0, 313, 313, 10, 10, 0);
    al_draw_bitmap_region(sprite_sheet, 380, 0, 313, 313, 470, 10, 0);
    al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 220, cell_x[12] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 220, cell_x[24] + 17, 105, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= 11; k++)
        al_draw_bitmap_region(sprite_sheet, 350, 40, 15, 280, cell_x[k] + 17, 45, ALLEGRO_FLIP_VERTICAL);
    for (int k = 1; k <= cell_count; k++)
        al_draw_bitmap_region(sprite_sheet, 0, 0, 50, 62, cell_x[k], cell_y[k], 0);
    al_hold_bitmap_drawing(false);
}

// The category plate and its label. At a stage start the label is still the previous
// stage's category; the phrase loader draws the new one over it on the canvas.
static void draw_category_sign()
{
    al_draw_bitmap_region(sprite_sheet, 830, 400, 220, 44, 291, 7, 0);
    al_draw_textf(font_large, al_map_rgb(250, 250, 50), 400, 8, ALLEGRO_ALIGN_CENTRE, "%s",
                  category_names[category_index].c_str());
}

// The letter panel's plate, under the keys.
static void draw_panel_plate()
{
    al_draw_bitmap_region(sprite_sheet, 350, 340, 470, 110, key_x[1] - 10, key_y[1] - 10, 0);
}

// The power meter, the wheel stand, the stage plate and the three player plates.
// The stage plate's right end is drawn a second time further right to lengthen it.
static void draw_meter_and_plates()
{
    al_draw_bitmap_region(sprite_sheet, 0, 420, 170, 28, 390, 385, 0);
    al_draw_text(font_small, label_colour(), 461, 390, ALLEGRO_ALIGN_CENTRE, "SIŁA RUCHU");
    al_draw_bitmap_region(sprite_sheet, 0, 70, 350, 350, 524, 334, 0);
    al_draw_bitmap_region(sprite_sheet, 175, 420, 155, 25, 35, 385, 0);
    al_draw_bitmap_region(sprite_sheet, 272, 420, 57, 25, 165, 385, 0);
    al_draw_text(font_small, label_colour(), 55, 390, 0, "ETAP GRY");
    for (int p = 0; p < player_count; p++) {
        al_draw_bitmap_region(sprite_sheet, 730, 250, 154, 36, 160 + 163 * p, 303, 0);
        al_draw_textf(font_large, al_map_rgb(0, 60, 20), 174 + 163 * p, 308, 0, "%d", p + 1);
    }
}

// One lit marker per stage reached; none on the results screen.
static void draw_stage_markers()
{
    if (stage < 1 || stage > stage_count)
        return;
    for (int j = 0; j < stage; j++)
        al_draw_bitmap_region(sprite_sheet, 330, 420, 13, 13, 132 + 16 * j, 392, 0);
}

// Every key face, none veiled: the letter panel veils the used ones on its next pass.
static void draw_key_faces()
{
    al_hold_bitmap_drawing(true);
    for (int k = 1; k <= letter_count; k++)
        al_draw_bitmap_region(sprite_sheet, 28 * (k - 1), 600, 29, 36, key_x[k], key_y[k], 0);
    al_hold_bitmap_drawing(false);
}

// The furniture goes into the backdrop itself, so every later repaint from it brings
// back plates and labels; the wheel, the stage markers and the keys change during play
// and go to the canvas only. Leaves the canvas as the drawing target.
void compose_backdrop()
{
    al_set_target_bitmap(backdrop);
    draw_board_furniture();
    draw_category_sign();
    draw_panel_plate();
    draw_meter_and_plates();

    al_set_target_bitmap(canvas);
    al_draw_bitmap(backdrop, 0, 0, 0);
    draw_wheel();
    draw_wheel_overlay();
    draw_wheel_marker();
    draw_stage_markers();
    draw_panel_plate();
    draw_key_faces();
    draw_action_buttons();
}
