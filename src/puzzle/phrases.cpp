// Phrase files and the setting up of a stage's puzzle.
#include "puzzle/puzzle.h"

// Not built yet.
void load_phrase()
{
}
