// The action buttons at the bottom of the table, and solve mode.
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

static const char* const solve_label = "Odgaduję hasło";

// Draws a label twice: a dark shadow one pixel below and to the right, then the label.
static void draw_label(const char* text, int x, int y, ALLEGRO_COLOR colour)
{
    al_draw_textf(font_medium, al_map_rgb(50, 50, 0), x + 1, y + 1, ALLEGRO_ALIGN_CENTRE, "%s", text);
    al_draw_textf(font_medium, colour, x, y, ALLEGRO_ALIGN_CENTRE, "%s", text);
}

// The three buttons are 119 pixels apart but wider than that, so each one drawn later
// lies on the one before; the one under the pointer has its label lit.
static void draw_menu_buttons()
{
    static const char* const labels[3] = {"WYJŚCIE", "OPIS GRY", "INFO"};
    for (int i = 0; i < 3; i++) {
        const int x = 30 + 119 * i;
        al_draw_bitmap_region(sprite_sheet, 890, 250, 175, 29, x, 570, 0);
        draw_label(labels[i], x + 58, 576, al_map_rgb(150, 150, 50));
    }
    if (hover_zone >= zone_exit && hover_zone <= zone_info) {
        const int i = hover_zone - zone_exit;
        al_draw_textf(font_medium, al_map_rgb(220, 220, 120), 30 + 119 * i + 58, 576,
                      ALLEGRO_ALIGN_CENTRE, "%s", labels[i]);
    }
}

// The solve button's rule applied to the turn as it stands.
int solve_permitted()
{
    return solve_allowed(letters_enabled, consonant_picks, consonants_left);
}

// The solve button, greyed while it may not be used, lit under the pointer when it may;
// a click at a permitted moment turns solve mode on.
static void draw_solve_button()
{
    al_draw_bitmap_region(sprite_sheet, 890, 311, 160, 29, 387, 570, 0);
    draw_label(solve_label, 467, 576, al_map_rgb(100, 160, 160));
    if (solve_mode == 0 && solve_permitted() == 0)
        al_draw_tinted_bitmap_region(sprite_sheet, al_map_rgba(120, 120, 120, 150),
                                     890, 311, 160, 29, 387, 570, 0);
    if (hover_zone != zone_solve)
        return;
    if (solve_permitted())
        al_draw_textf(font_medium, al_map_rgb(120, 220, 220), 467, 576, ALLEGRO_ALIGN_CENTRE,
                      "%s", solve_label);
    if (button_down == 1 && solve_permitted()) {
        solve_mode = 1;
        consonant_picks = 0;
    }
}

// Runs after the turn rules in every pass, so the wheel stays locked and every letter
// key stays clickable for as long as the player solves.
static void draw_solve_mode()
{
    repaint_from_backdrop(50, 410, 450, 28);
    al_draw_bitmap_region(sprite_sheet, 890, 341, 175, 30, 387, 571, 0);
    draw_label(solve_label, 467, 576, al_map_rgb(220, 220, 120));
    repaint_from_backdrop(40, 522, 450, 22);
    al_draw_textf(font_large, al_map_rgb(0, 88, 88), 265, 523, ALLEGRO_ALIGN_CENTRE, "%s",
                  "^ Wstaw literki hasła ^");
    al_draw_textf(font_large, al_map_rgb(220, 220, 120), 263, 522, ALLEGRO_ALIGN_CENTRE, "%s",
                  "^ Wstaw literki hasła ^");
    wheel_locked = 1;
    consonant_picks = 0;
}

// Draws into the current target (the canvas) and presents nothing.
void draw_action_buttons()
{
    draw_menu_buttons();
    draw_solve_button();
    if (solve_mode == 1 && stage <= stage_count)
        draw_solve_mode();
}
