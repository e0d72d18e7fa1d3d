// The action buttons at the bottom of the table, and solve mode.
#include "puzzle/puzzle.h"

// Not built yet.
void draw_action_buttons()
{
}
