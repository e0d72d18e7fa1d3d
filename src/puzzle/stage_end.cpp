// The end of a won stage: the celebration and the clearing of the board.
#include "puzzle/puzzle.h"

// Not built yet.
void stage_won_sequence()
{
}

// Not built yet.
void finish_stage()
{
}
