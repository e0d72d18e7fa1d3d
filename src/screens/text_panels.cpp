// The description and information panels.
#include "screens/screens.h"

// Not built yet.
void show_description_screen()
{
}

// Not built yet.
void show_info_screen()
{
}
