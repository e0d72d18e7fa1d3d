// Watch points: the steps a program watching the real game from outside (the live
// benchmark, which times the title, the tiles, a spin and the rests on the screen) may
// look on at. Each is a plain function, empty unless the watcher sets it before the game
// runs; the game calls it at the step named and goes on as if nothing had been called.
#pragma once

struct watch_points {
    void (*title)(bool done);              // the title sequence begins (false) and has ended (true)
    void (*phrase_shown)(bool done);       // a stage's phrase is drawn and its tiles turned
    void (*spin)(bool done);               // a spin of the wheel begins and has stopped
    void (*wheel_lit)();                   // the pointer has just come onto the wheel
    void (*clock_read)(double clock);      // the live platform layer read its clock
    void (*rest_on_schedule)(double due);  // the live platform layer rests until due
};

// The watcher's functions; all empty in the game.
extern watch_points watching;

// Calls a watch point when one is set.
template <typename point, typename... values>
inline void watch(point call, values... given)
{
    if (call)
        call(given...);
}
