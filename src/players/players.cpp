// The sources of synthetic input, in the order the input feed asks them.
#include "players/players.h"

// The typist is always there: it only acts on a key, so a game played with the mouse
// alone is exactly the game without it. A source that keeps the people out of its turns
// goes before it.
void plug_in_players()
{
    feed_add_source(typist);
}
