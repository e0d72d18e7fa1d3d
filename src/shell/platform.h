// The platform layer: every call that reaches the world outside the game.
//
// Reading the mouse and the keyboard, sleeping, playing a sample, presenting a frame,
// opening and closing the display, seeding the random generator and giving up on a
// failure all go through here. The game links platform_live.cpp, which calls Allegro;
// the tests link a scripted version with a virtual clock instead. Drawing stays where
// the drawing is, on bitmaps that either version provides.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

// Display modes that platform_open_display can be asked for.
enum display_mode { mode_windowed, mode_fullscreen, mode_default };

// Opens the 800x600 display in the given mode, with the picture at icon_path as its
// window's icon when it loads, and sets display; false when no display can be had.
// A full screen that cannot switch to 800x600 falls back to a scaled full-screen
// window, and that to a window.
bool platform_open_display(display_mode mode, const char* icon_path);

// Closes the display opened last.
void platform_close_display();

// The bitmap that the next flip shows: the display's back buffer, or what stands in for it.
ALLEGRO_BITMAP* platform_backbuffer();

// Shows the back buffer on the screen.
void platform_flip();

// Reads the mouse, with its position in canvas pixels.
void platform_read_mouse(ALLEGRO_MOUSE_STATE* state);

// Reads the keyboard. A request to close the window reads as Escape held down.
void platform_read_keyboard(ALLEGRO_KEYBOARD_STATE* state);

// Sleeps for the given number of seconds.
void platform_rest(double seconds);

// Seconds on a clock that only goes forward; animations are paced against it.
double platform_clock();

// Rests on a schedule: due moves on by seconds, the rest a frame of an animation is made
// to take, and the call sleeps until the clock reads due, not at all when it is already
// past. Time spent drawing and presenting thus comes out of the rests instead of adding
// to them, and a frame that came late is followed at once by the next.
void platform_rest_on_schedule(double& due, double seconds);

// Sleeps until new input may have come (a key, the mouse, the window), or for at most
// the given seconds. Returns true when the window has lost its picture since the last
// flip (uncovered, resized, switched back to) and the last frame must be shown again.
bool platform_wait_for_input(double limit);

// Ends the wait for input at once, as new input would; safe to call from any thread (the
// phone server's calls it when a message comes).
void platform_wake();

// Plays a sample once, centred, at the given gain and speed; a silent game plays nothing.
void platform_play_sample(ALLEGRO_SAMPLE* sample, float gain, float speed);

// Starts the sound output with the given number of sample voices; false when there is
// no sound device, and the game plays silently.
bool platform_start_sound(int voices);

// Seeds the standard random generator (from the clock, in the game).
void platform_seed_random();

// Reports a failure that the game cannot go on from, and ends the run with status 1.
[[noreturn]] void platform_fail(const char* what, const char* detail);

// Marks a key as held in a keyboard snapshot, the way al_key_down reads it.
inline void set_key_down(ALLEGRO_KEYBOARD_STATE* state, int keycode)
{
    state->__key_down__internal__[keycode / 32] |= 1u << (keycode % 32);
}
