// The table view: what a person at the table sees of the game state, for the brain.
//
// This is the only file of the computer players that reads the game state. It copies
// what the screen shows and leaves out what it hides: the phrase, and with it every
// letter under a tile.
#include "brain/brain.h"
#include "puzzle/rules.h"
#include "shell/state.h"
#include "wheel/wheel.h"

static_assert(view_cells == cell_count && view_players == player_count,
              "the view must cover the board and the scoreboard");

// The prompt line as the turn rules and solve mode write it, and the veil and the
// dimmed wheel of the letter panel.
static shown_turn turn_on_screen()
{
    if (stage > stage_count || stage_prepared == 0)
        return turn_waiting;
    if (letters_enabled == 0)
        return wheel_locked == 0 ? turn_spin : turn_waiting;
    if (solve_mode == 1)
        return turn_solving;
    if (consonants_left == 0)
        return turn_no_consonants;
    return consonant_picks == 0 ? turn_consonant : turn_free;
}

void fill_table_view(table_view& view)
{
    view = table_view{};
    view.category = category_index;
    for (int k = 1; k <= cell_count; k++) {
        view.cell_kind[k] = cell_kind[k];
        view.cell_letter[k] = cell_kind[k] == 2 ? cell_letter[k] : 0;
        view.cell_row[k] = (cell_y[k] - cell_y[1]) / 64;
    }
    for (int k = 1; k <= letter_count; k++)
        view.letter_used[k] = letter_used[k];
    for (int p = 0; p < player_count; p++)
        view.money[p] = stage <= stage_count ? score[p][stage] : 0;
    view.player = player;
    view.prize = prize;
    // The wheel rests with a field centred under the marker, at a multiple of 18 degrees.
    const int under_marker = (wheel_angle + 9) / 18;
    for (int j = 0; j < wheel_field_count; j++)
        view.fields_ahead[j] = wheel_fields[(under_marker + j) % wheel_field_count];
    view.turn = turn_on_screen();
    // The solve button is lit while solving and whenever the rules allow it.
    view.solve_offered = view.turn == turn_solving ||
                         solve_allowed(letters_enabled, consonant_picks, consonants_left);
}
