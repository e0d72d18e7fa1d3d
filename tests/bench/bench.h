// The test bench: a scripted platform layer that plays the game without a screen.
//
// Input comes from a tape of held states over virtual time, passed through the game's
// input feed as the live layer passes the real input, so typed characters and the
// sources of synthetic input play on the bench too; every sleep advances a
// virtual clock instead of sleeping; samples played, frames presented and displays
// opened are recorded; drawing goes into memory bitmaps so pixels can be checked.
// When the tape runs out, the run stops with bench_tape_end naming what was waiting.
// A busy loop that reads the mouse without sleeping sees the clock move a millisecond
// every thousand reads, so a tape can hold a button over such a loop too.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/platform.h"

// What the mouse and keyboard hold for a stretch of virtual time, and what is typed as
// it begins.
struct tape_step {
    double seconds;            // how long this state lasts
    int x, y;                  // pointer position in canvas pixels
    int buttons;               // button bits: 1 primary, 2 secondary, 4 middle
    std::vector<int> keys;     // Allegro key codes held down
    std::vector<int> typed{};  // characters typed (Unicode code points) as the step begins
};

// One sample played, as the game asked for it.
struct played_sample {
    double at;  // virtual time in seconds
    ALLEGRO_SAMPLE* sample;
    float gain;
    float speed;
};

// Thrown when the game reads input after the tape's end.
struct bench_tape_end {
    std::string message;  // the time, the frame and the game operations that were waiting
};

// Thrown where the game would print a failure and exit with status 1.
struct bench_failure {
    std::string message;
};

// Starts a fresh run: the game state as at program load, the clock at 0, records
// cleared, the random generator seeded with seed at every start-up.
void bench_reset(unsigned seed = 1);

// Replaces the input tape. The tape's time starts with the game's first input read.
void bench_tape(std::initializer_list<tape_step> steps);

// Appends a stretch of held input to the tape, with the characters typed as it begins.
void bench_hold(double seconds, int x, int y, int buttons = 0, std::vector<int> keys = {},
                std::vector<int> typed = {});

// A player that decides the input while the game runs: once the tape is used up, every
// mouse read asks it for the state to hold (its seconds are ignored), and the keyboard
// read that follows gets the same state; what it types is typed once, at that read. It
// returns false to end the run, which then ends as a used-up tape does. It may read the
// game state to decide.
using bench_player_fn = std::function<bool(tape_step& step)>;

// Sets the player consulted after the tape; an empty function removes it.
void bench_player(bench_player_fn player);

// Ends any run whose virtual time passes this many seconds (an hour unless set), as a
// guard against a game that never ends.
void bench_time_limit(double seconds);

// Virtual seconds since bench_reset.
double bench_now();

// Virtual seconds since the game first read its input: the time of the tape.
double bench_tape_time();

// Frames presented (flips) since bench_reset.
int bench_frames();

// Samples played since bench_reset.
const std::vector<played_sample>& bench_samples();

// Rests asked for since bench_reset, in seconds, in order: a frame's own delay can be
// read exactly, whatever came before it.
const std::vector<double>& bench_rests();

// Display modes asked for since bench_reset, in order.
const std::vector<display_mode>& bench_displays();

// Makes the next display openings fail, as on a machine without a screen.
void bench_refuse_display(bool refuse);

// Keeps a copy of the screen at every flip, for up to limit flips.
void bench_keep_frames(int limit);

// The copies kept by bench_keep_frames, oldest first.
const std::vector<ALLEGRO_BITMAP*>& bench_kept_frames();

// The picture on the screen: what the last flip showed.
ALLEGRO_BITMAP* bench_screen();

// Drawings made after a flip without first choosing a target; they would be lost.
int bench_stray_draws();

// Makes every flip take this many seconds of virtual time, as presenting does on a slow
// screen (0 unless set).
void bench_flip_cost(double seconds);

// Makes the next wait for input report that the window lost its picture, as an
// uncovered window does.
void bench_expose();

// One flip: when it came and what the screen showed.
struct logged_frame {
    double at;                // virtual time in seconds
    unsigned long long hash;  // a 64-bit hash of the screen's pixels
};

// Logs every flip from now on, until bench_reset.
void bench_log_frames();

// The flips logged since bench_log_frames, oldest first.
const std::vector<logged_frame>& bench_frame_log();

// Skips the pixel work of drawing, for runs that check the game state and not its
// pictures (many whole games of random play, a computer player's games): the canvases,
// the backdrop and the stand-in screen get an empty clipping rectangle and a
// transformation to a point, so every drawing call of the game still runs but touches
// no pixel. The game's code takes the same paths as ever; only the pictures are lost.
// The new canvases of every start-up (F11's included) are treated the same way. Stray
// drawings are still found, but those of up to a thousand flips count as one.
// bench_reset turns it off.
void bench_skip_pixels(bool skip);

// Runs the game from start-up until it ends, and returns its exit status.
int bench_run_game();

// Brings the game up as the real program does before its loop (start-up and layout),
// without the title sequence, so a test can call single operations.
void bench_start();

// A 32-bit hash of a bitmap's pixels, for comparing whole pictures.
unsigned bench_hash(ALLEGRO_BITMAP* bitmap);

// Largest difference of any channel between a region of a picture and the same region of
// what draw() puts on an empty 800x600 memory picture (it is the drawing target meanwhile).
int bench_drawn_difference(ALLEGRO_BITMAP* picture, int x, int y, int width, int height,
                           const std::function<void()>& draw);

// Largest difference of any channel between two regions of equal size.
int bench_region_difference(ALLEGRO_BITMAP* a, int ax, int ay, ALLEGRO_BITMAP* b, int bx, int by,
                            int width, int height);
