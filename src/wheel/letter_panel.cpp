// The letter panel and the spin prompt.
#include "wheel/wheel.h"

// Not built yet.
void draw_letter_panel()
{
}
