// The table backdrop, composed at each stage start.
#include "screens/screens.h"

// Not built yet.
void compose_backdrop()
{
}
