// The opening title sequence.
#include "screens/screens.h"

// Not built yet.
void show_title_screen()
{
}
