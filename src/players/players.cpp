// The sources of synthetic input, in the order the input feed asks them.
#include "players/players.h"

#include "shell/shell.h"
#include "shell/state.h"

// The typist is always there: it only acts on a key, so a game played with the mouse
// alone is exactly the game without it. The computer, there only when a seat is its,
// goes before it: it takes every read of its turns, so nothing typed or clicked by the
// people acts then. The phones, there only with --phones, go first of all: they take in
// every message at each read, and take a read only while they show a tap, which only
// ever happens on a phone seat's turn.
void plug_in_players()
{
    between_frames = nullptr;
    if (phones_on == 1) {
        seat_phones();
        seat_audience();
        feed_add_source(phone);
    }
    bool any_computer = false;
    for (int p = 0; p < player_count; p++)
        any_computer = any_computer || computer_seat[p] == 1;
    if (any_computer) {
        seat_computers();
        feed_add_source(computer);
    }
    reset_typist();
    feed_add_source(typist);
}
