// The input feed: synthetic mouse input that stands in for the real mouse, at the edge.
//
// Both platform layers, the live one and the test bench's, pass every reading of the
// mouse and of the keyboard through here before the game sees it, and hand over every
// character typed. Sources of synthetic input plug in here: the typist, who plays from
// the keyboard, and next to it the computer players. At each mouse read a source may
// answer with the mouse state the game is to see instead of the real one, usually from
// a schedule of states, each shown for so many reads and so long, just as a hand on the
// mouse would hold them: the pointer onto a letter key, the primary button down for a
// read, up again. The game then reads a mouse like any other, through its hit zones and
// one poll late, so the turn rules never learn who played, or with what.
//
// The keyboard reading is never changed: Escape, the window's close button (which reads
// as Escape) and F11 always act, whoever holds the mouse.
//
// Plugging in a source: give it the two operations of feed_source and add it with
// feed_add_source. Sources are asked in the order they were added, and the first that
// takes a read hides the real mouse and every later source for that read; so a
// computer player added before the typist and taking every read of its turn keeps the
// people's mouse and typing out of its turn. Characters typed since the last mouse read
// are there for whichever source takes them during that read (feed_take_typed), and
// are dropped after it. A source decides from the game state, as a person looks at the
// table, and keeps its own feed_schedule of states to show.
//
// When no source takes a read, the pointer stays where the last source left it, with
// the buttons up, until the real mouse moves or a real button changes; then the real
// mouse is seen again. A turn message stays only while the pointer rests on the key that
// caused it, so the pointer must not jump back the moment a synthetic click is done.
//
// A main loop that sleeps until input arrives asks feed_next_change before it sleeps:
// synthetic input does not wake a sleeping loop by itself.
#pragma once

#include <allegro5/allegro.h>

#include <deque>

// One state of the mouse that a source shows the game.
struct feed_step {
    int x, y;         // pointer position in canvas pixels
    int buttons;      // button bits: 1 primary, 2 secondary, 4 middle
    int reads;        // mouse reads it is shown for, at least 1
    double seconds;   // and at least this long; 0 when the reads alone count
};

// The mouse states a source still has to show, in order.
struct feed_schedule {
    std::deque<feed_step> steps;  // the first is the one shown now
    int reads_shown;              // reads that have shown the first step so far
    double shown_since;           // when the first step was first shown
};

// A source of synthetic input: two operations the feed calls.
struct feed_source {
    // Asked at each mouse read, with the real reading in *mouse and the time in seconds:
    // returns true when the source takes this read, having written what the game is to
    // see into *mouse; false leaves the read to the sources after it.
    bool (*read_mouse)(ALLEGRO_MOUSE_STATE* mouse, double now);
    // Seconds until the source's input is next due to change: 0 when the next read
    // changes it, negative when nothing is pending.
    double (*next_change)(double now);
};

// ---- For the platform layers ----

// Forgets every source, character, key and resting pointer: a fresh run.
void feed_reset();

// A character typed (a Unicode code point), as the keyboard's character events give it.
void feed_type(int code_point);

// Takes note of the keyboard as just read; the reading itself stays as it is.
void feed_keyboard(const ALLEGRO_KEYBOARD_STATE* keys);

// Passes a mouse reading through the sources; it may come back replaced.
void feed_mouse(ALLEGRO_MOUSE_STATE* mouse, double now);

// Whether synthetic input is pending, and when: the seconds until the next change is
// due, 0 when the next read already brings one, negative when nothing is pending. A
// loop about to sleep until input arrives sleeps at most this long.
double feed_next_change(double now);

// ---- For the sources ----

// Adds a source after those added before; adding one twice changes nothing.
void feed_add_source(const feed_source& source);

// The next character typed since the last mouse read, or 0 when there is none.
int feed_take_typed();

// True when the key is down in the last keyboard reading.
bool feed_key_down(int keycode);

// Mouse reads passed through the feed so far; a source that finds reads missing since
// it was last asked knows another source held the mouse meanwhile.
long feed_reads();

// Puts a state at the end of a schedule.
void schedule_push(feed_schedule& schedule, const feed_step& step);

// Shows the schedule's current state in *mouse (keeping the real reading's other
// fields), after moving past every state whose reads and time are done. False when
// nothing is left to show.
bool schedule_play(feed_schedule& schedule, ALLEGRO_MOUSE_STATE* mouse, double now);

// The seconds until the schedule next changes what it shows, as feed_next_change counts
// them; a last state with the buttons up changes nothing when it ends.
double schedule_next_change(const feed_schedule& schedule, double now);

// Empties a schedule.
void schedule_clear(feed_schedule& schedule);
