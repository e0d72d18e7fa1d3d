// The scoreboard across the middle of the table.
#include "screens/screens.h"

// Not built yet.
void draw_scoreboard()
{
}
