// The input feed: synthetic mouse input from the typist and the computer players.
#include "shell/input_feed.h"

#include <vector>

// The feed's own state lives at the edge, outside the game state: a fresh game does not
// touch it, and the game never reads it.
static std::vector<feed_source> sources;    // in the order they are asked
static std::deque<int> typed;               // characters typed since the last mouse read
static ALLEGRO_KEYBOARD_STATE keys_read;    // the last keyboard reading
static ALLEGRO_MOUSE_STATE last_real;       // the real mouse at the last read
static bool resting;                        // the pointer stays where a source left it
static int rest_x, rest_y;                  // where that is
static long reads;                          // mouse reads so far

void feed_reset()
{
    sources.clear();
    typed.clear();
    keys_read = ALLEGRO_KEYBOARD_STATE{};
    last_real = ALLEGRO_MOUSE_STATE{};
    resting = false;
    rest_x = rest_y = 0;
    reads = 0;
}

void feed_type(int code_point)
{
    if (code_point > 0)
        typed.push_back(code_point);
}

void feed_keyboard(const ALLEGRO_KEYBOARD_STATE* keys)
{
    keys_read = *keys;
}

// The first source that takes the read decides it; after the last one lets go, the
// pointer rests where it was left, buttons up, as long as the real mouse keeps still.
void feed_mouse(ALLEGRO_MOUSE_STATE* mouse, double now)
{
    bool real_moved = mouse->x != last_real.x || mouse->y != last_real.y ||
                      mouse->buttons != last_real.buttons;
    last_real = *mouse;
    reads++;
    bool taken = false;
    for (const feed_source& source : sources)
        if (source.read_mouse(mouse, now)) {
            taken = true;
            break;
        }
    typed.clear();
    if (taken) {
        resting = true;
        rest_x = mouse->x;
        rest_y = mouse->y;
        return;
    }
    if (!resting || real_moved) {
        resting = false;
        return;
    }
    mouse->x = rest_x;
    mouse->y = rest_y;
    mouse->buttons = 0;
}

// Characters not yet taken are due at the next read; otherwise the soonest change that
// any source has pending.
double feed_next_change(double now)
{
    double soonest = typed.empty() ? -1 : 0;
    for (const feed_source& source : sources) {
        double due = source.next_change(now);
        if (due >= 0 && (soonest < 0 || due < soonest))
            soonest = due;
    }
    return soonest;
}

void feed_add_source(const feed_source& source)
{
    for (const feed_source& known : sources)
        if (known.read_mouse == source.read_mouse)
            return;
    sources.push_back(source);
}

int feed_take_typed()
{
    if (typed.empty())
        return 0;
    int code_point = typed.front();
    typed.pop_front();
    return code_point;
}

bool feed_key_down(int keycode)
{
    return al_key_down(&keys_read, keycode);
}

long feed_reads()
{
    return reads;
}

void schedule_push(feed_schedule& schedule, const feed_step& step)
{
    if (schedule.steps.empty())
        schedule.reads_shown = 0;
    schedule.steps.push_back(step);
}

// True when the first state has been shown for its reads and its time.
static bool first_step_done(const feed_schedule& schedule, double now)
{
    const feed_step& step = schedule.steps.front();
    return schedule.reads_shown >= step.reads &&
           (step.seconds <= 0 || now - schedule.shown_since >= step.seconds);
}

bool schedule_play(feed_schedule& schedule, ALLEGRO_MOUSE_STATE* mouse, double now)
{
    while (!schedule.steps.empty() && first_step_done(schedule, now)) {
        schedule.steps.pop_front();
        schedule.reads_shown = 0;
    }
    if (schedule.steps.empty())
        return false;
    const feed_step& step = schedule.steps.front();
    if (schedule.reads_shown++ == 0)
        schedule.shown_since = now;
    mouse->x = step.x;
    mouse->y = step.y;
    mouse->buttons = step.buttons;
    return true;
}

// A state not yet shown its reads changes at the next read; one shown enough changes
// when its time is up, unless it is the last and its buttons are up: the pointer then
// rests just as it is.
double schedule_next_change(const feed_schedule& schedule, double now)
{
    if (schedule.steps.empty())
        return -1;
    const feed_step& step = schedule.steps.front();
    if (schedule.reads_shown < step.reads)
        return 0;
    if (schedule.steps.size() == 1 && step.buttons == 0)
        return -1;
    double left = schedule.shown_since + step.seconds - now;
    return left > 0 ? left : 0;
}

void schedule_clear(feed_schedule& schedule)
{
    schedule.steps.clear();
    schedule.reads_shown = 0;
}
