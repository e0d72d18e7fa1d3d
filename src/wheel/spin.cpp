// The wheel spin with its power meter, and the drawing of the wheel and its marker.
#include <allegro5/allegro_primitives.h>

#include <cstdlib>

#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/watch.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// The picture kolo6.png must show these fields anticlockwise from STOP, STOP centred
// under the marker at rotation 0.
const int wheel_fields[21] = {
    0, 100, 300, 250, 1000, -1, 100, 250, 50, 150, 400,
    200, 50, 300, 1500, -1, 150, 400, 200, 500, 0,
};

// What one spin keeps while it runs; nothing of it outlives the spin.
namespace {
struct spin_run {
    int ticks;       // power-meter ticks drawn, 1..41
    int meter;       // length of the bar still lit, in pixels; drained during the travel
    int travel;      // degrees the wheel goes forward before the swing-back, a multiple of 18
    int drain;       // steps between two drains of the meter
    int last_step;   // the forward phase ends after the step past this one
    int slow_down;   // the slow-down divisor, never below 1 once the wheel turns
    int step;        // number of the current forward frame, from 1
    float delay;     // seconds to rest after a frame; kept in single precision
    double due;      // when the next frame is due on the platform clock
};
}  // namespace

// Degrees become radians by 3.14/180, not pi/180: a full turn of 360 is a little short
// of a real one, and the wheel's pictures and fields are laid out for exactly that.
void draw_wheel()
{
    double radians = wheel_angle * 0.017444444444444446;
    al_draw_rotated_bitmap(wheel_image, wheel_width / 2, wheel_height / 2, 702, 512,
                           static_cast<float>(radians), 0);
}

// The flapper at the wheel's rim, lying still.
void draw_wheel_marker()
{
    al_draw_bitmap_region(sprite_sheet, 270, 30, 27, 27, 579, 368, 0);
}

// The flapper knocked aside by a peg; it sits one pixel further right than at rest.
static void draw_flicked_marker()
{
    al_draw_bitmap_region(sprite_sheet, 298, 30, 27, 27, 580, 368, 0);
}

// The power meter's label, drawn again whenever the bar has been drawn over it.
static void draw_meter_label()
{
    al_draw_text(font_small, al_map_rgb(0, 155, 133), 461, 390, ALLEGRO_ALIGN_CENTRE,
                 "SIŁA RUCHU");
}

// The delay only ever changes by additions made in double precision and stored back in
// single precision, so the pacing matches to the last bit whatever the compiler does.
static void add_delay(spin_run& run, double seconds)
{
    run.delay = static_cast<float>(static_cast<double>(run.delay) + seconds);
}

// Charge: one tick of the bar per frame, every 30 ms, while the button is held, at most
// 41. The bar grows 3 pixels a tick from x = 398 and brightens as it grows.
static void charge_meter(spin_run& run)
{
    poll_input();
    int c = 100;
    run.ticks = 0;
    for (;;) {
        al_set_target_bitmap(canvas);
        draw_meter_label();
        al_draw_line(c + 298, 398, c + 301, 398, al_map_rgb(0, c, c), 13);
        run.ticks++;
        present_frame();
        platform_rest_on_schedule(run.due, 0.03);
        if (mouse_state.buttons == 0)
            return;
        poll_input();
        c += 3;
        if (run.ticks == longest_charge)
            return;
    }
}

// Set-up: the outcome is fixed here, before the wheel moves, by the force of the charge
// and the spin's one random number.
static void set_up_travel(spin_run& run)
{
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(40, 522, 450, 22);
    consonant_picks = 0;
    int force = run.ticks + charge_fields;
    run.meter = 3 * run.ticks;
    run.travel = 18 * (force + std::rand() % unaimed_fields);
    run.drain = run.travel / run.meter;
    run.last_step = run.travel + 4;
    run.slow_down = run.travel / 100;
    run.step = 0;
    run.delay = 0;
}

// The flapper is flicked for the first six steps, then for five steps from the first
// frame of each new field on, as a peg passes it.
static void draw_marker_for_step(int steps_done)
{
    if (steps_done <= 5 || (steps_done - 6) % 18 <= 4)
        draw_flicked_marker();
    else
        draw_wheel_marker();
}

// One degree forward; 361 wraps to 1. Returns the field of the angle just drawn, the
// seam's 360 counting as the STOP half at index 0.
static int advance_wheel()
{
    int drawn = wheel_angle;
    wheel_angle = drawn + 1;
    if (wheel_angle > 360) {
        wheel_angle = 1;
        return 0;
    }
    return (drawn + 9) / 18;
}

// One rule of the base delay: from which step to which, for travels longer than what.
struct delay_rule {
    int first_step, last_step, longer_than;
    float delay;
};

// Short while the wheel is fast, shorter the longer the travel, until step 99. Rule 3
// starts at step 19 but rule 4 at 17, so with travels over 400 rule 4 wins from 17 on.
static const delay_rule delay_rules[] = {
    {1, 9, 0, 0.009f},       {11, 99, 200, 0.007f},   {19, 99, 300, 0.0065f},
    {17, 99, 400, 0.006f},   {25, 99, 500, 0.0055f},  {31, 99, 600, 0.005f},
    {35, 99, 700, 0.0045f},  {37, 99, 800, 0.004f},
};

// Base delay: a later rule that applies overrides an earlier one; where none applies
// (step 10, and from step 100 on) the delay is kept as it is, additions included.
static void set_base_delay(spin_run& run)
{
    for (const delay_rule& rule : delay_rules)
        if (run.step >= rule.first_step && run.step <= rule.last_step && run.travel > rule.longer_than)
            run.delay = rule.delay;
}

// Slow-down every 18 x K steps with K shrinking, so the additions come ever closer
// together until one per field; then braking over the last 40 steps, harder over the
// last 10.
static void slow_the_wheel(spin_run& run)
{
    if (run.step % (18 * run.slow_down) == 0) {
        add_delay(run, 0.001);
        run.slow_down--;
    }
    if (run.slow_down < 1)
        run.slow_down = 1;
    if (run.travel - run.step <= 39) {
        add_delay(run, 0.0005);
        if (run.travel - run.step <= 9)
            add_delay(run, 0.001);
    }
}

// Takes one pixel off the bar's right end by laying the empty track over it. Regions
// narrower than a tick (after a full charge the bar reaches 3 pixels past the track's
// usual end) are widened to one tick, so a drained bar leaves nothing lit there.
static void drain_meter(spin_run& run)
{
    int width = 120 - run.meter;
    if (width < 3)
        width = 3;
    al_draw_bitmap_region(sprite_sheet, 6 + run.meter, 420, width, 25, 398 + run.meter, 385, 0);
    run.meter--;
    draw_meter_label();
}

// One forward frame: the wheel and the flapper, the click as a peg passes, the prize
// under the marker, the readout on the first frame of each field, the meter drain.
static void forward_frame(spin_run& run)
{
    draw_wheel();
    draw_marker_for_step(run.step);
    run.step++;
    int field = advance_wheel();
    set_base_delay(run);
    slow_the_wheel(run);
    int s = run.step;
    if (s >= 6 && (s - 6) % 18 == 0)
        platform_play_sample(snd_s0, 1.0f, 1.0f);
    prize = wheel_fields[field];
    if ((s + 8) % 18 == 0)
        draw_prize();
    if (s % run.drain == 0 && run.meter >= 0)
        drain_meter(run);
    present_frame();
    platform_rest_on_schedule(run.due, run.delay);
}

// Forward spin, one degree a frame, until T + 5 steps are done. Only the keyboard is read
// meanwhile: Escape stops the wheel at once, wherever it is.
static void spin_forward(spin_run& run)
{
    for (;;) {
        platform_read_keyboard(&keyboard_state);
        al_set_target_bitmap(canvas);
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE))
            return;
        forward_frame(run);
        if (run.step > run.last_step)
            return;
    }
}

// Swing-back: after a softer knock the wheel rolls back 5 degrees, slower each frame, to
// the centre of the field it passed. It is skipped when Escape stopped the wheel.
static void swing_back(spin_run& run)
{
    platform_play_sample(snd_s0, 0.6f, 1.0f);
    for (int i = 0; i < 5; i++) {
        al_set_target_bitmap(canvas);
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE))
            return;
        draw_wheel();
        draw_wheel_marker();
        wheel_angle--;
        present_frame();
        add_delay(run, 0.01);
        platform_rest_on_schedule(run.due, run.delay);
    }
}

// The spin blocks the game from the press on the wheel until it stops, presenting its
// own frames, and leaves the prize for the turn rules with the wheel locked. Its frames
// keep one schedule from the press on, so a slow screen costs no time overall where the
// rests can absorb it.
static void run_spin()
{
    spin_run run{};
    run.due = platform_clock();
    al_set_target_bitmap(canvas);
    solve_mode = 0;
    // Entered without a button (the main loop never does this), the spin counts one tick
    // without charging, as a button released at once would, so the meter never has length 0.
    if (mouse_state.buttons == 0)
        run.ticks = 1;
    else
        charge_meter(run);
    set_up_travel(run);
    spin_forward(run);
    swing_back(run);
    letters_enabled = 1;
    wheel_locked = 1;
}

void spin_wheel()
{
    watch(watching.spin, false);
    run_spin();
    watch(watching.spin, true);
}
