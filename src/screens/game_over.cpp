// The results table and the game-over screen.
#include "screens/screens.h"

// Not built yet.
void draw_game_over()
{
}

// Not built yet.
void draw_results_table()
{
}
