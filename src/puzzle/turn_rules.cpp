// Letter choice and the turn rules.
#include "puzzle/puzzle.h"

// Not built yet.
void turn_rules_pass()
{
}
