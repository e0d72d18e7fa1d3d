// The hand: how a player that is no person at the mouse shows an action on the table,
// at a pace people can follow. It thinks a moment with the pointer still, travels to the
// target a position a frame, aims there a moment with the button up, then presses.
//
// Each call puts the whole action at the end of a schedule of the input feed, starting
// from where the pointer is (the game's last pointer_x, pointer_y); the source that owns
// the schedule plays it with schedule_play. The computer players use it, and so can any
// other source that acts for a seat: they decide, the hand shows.
#pragma once

#include "shell/input_feed.h"

// A spin: the button held on the wheel for charge reads (1..41), one tick of the power
// meter a read.
void hand_spin(feed_schedule& schedule, int from_x, int from_y, int charge);

// A click on letter key key (1..32), in the middle of the key.
void hand_letter(feed_schedule& schedule, int from_x, int from_y, int key);

// A click on the solve button, "Odgaduję hasło".
void hand_solve(feed_schedule& schedule, int from_x, int from_y);
