// What the big screen shows of the audience: a counter line under the letter panel
// during the stages, and its best five on the results. Neither is drawn before anyone
// of the audience has joined, so a game without one looks exactly as it always has.
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <string>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"

// The strip between the letter panel's frame and the buttons: nothing of the table
// lies there during a stage (the results' line takes it after the last).
constexpr int counter_x = 40, counter_y = 551, counter_width = 450, counter_height = 18;

void draw_audience_counter()
{
    if (audience_members == 0 || stage > stage_count)
        return;
    repaint_from_backdrop(counter_x, counter_y, counter_width, counter_height);
    const std::string line = "Publiczność: " + std::to_string(audience_pages) +
                             " · zna hasło: " + std::to_string(audience_knowing);
    al_draw_text(font_small, al_map_rgb(150, 200, 200), counter_x + counter_width / 2, counter_y + 2,
                 ALLEGRO_ALIGN_CENTRE, line.c_str());
}

// A plate over the emptied board's last row, under the caption: the label, then the
// best five side by side, each its place and name over its points.
void draw_audience_best()
{
    if (audience_members == 0)
        return;
    const int left = 60, top = 252, right = 740, bottom = 294;
    al_draw_filled_rounded_rectangle(left, top, right, bottom, 8, 8, al_map_rgb(10, 26, 32));
    al_draw_rounded_rectangle(left, top, right, bottom, 8, 8, al_map_rgb(99, 199, 199), 2);
    al_draw_text(font_small, al_map_rgb(99, 199, 199), left + 58, top + 6, ALLEGRO_ALIGN_CENTRE, "PUBLICZNOŚĆ");
    al_draw_text(font_small, al_map_rgb(155, 155, 155), left + 58, top + 22, ALLEGRO_ALIGN_CENTRE,
                 ("widzów: " + std::to_string(audience_members)).c_str());
    for (int i = 0; i < audience_best_count && !audience_best_names[i].empty(); i++) {
        const int centre = left + 173 + 114 * i;
        const std::string name = std::to_string(i + 1) + ". " + audience_best_names[i];
        al_draw_text(font_small, al_map_rgb(222, 222, 111), centre, top + 5, ALLEGRO_ALIGN_CENTRE,
                     fit_text(font_small, name, 108).c_str());
        al_draw_textf(font_medium, al_map_rgb(111, 222, 111), centre, top + 20, ALLEGRO_ALIGN_CENTRE, "%ld",
                      audience_best_points[i]);
    }
}
