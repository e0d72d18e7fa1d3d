// The typist: a letter typed clicks its key, Space held holds the mouse on the wheel,
// Enter clicks the solve button.
#include <deque>

#include "base/letter_text.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"

static std::deque<int> pending;   // characters typed and not yet acted on
static feed_schedule clicks;      // the clicks being shown
static bool holding_wheel;        // Space holds the primary button down on the wheel
static long last_read;            // the feed's read count when the typist was last asked

void reset_typist()
{
    pending.clear();
    schedule_clear(clicks);
    holding_wheel = false;
    last_read = 0;
}

// A click as a hand makes it: the pointer onto the spot, the button down for one read,
// then up. Zones and buttons are read one poll late, so the click acts in the pass
// after the press, with the pointer still on the spot.
static void click_at(int x, int y)
{
    schedule_push(clicks, {x, y, 0, 1, 0});
    schedule_push(clicks, {x, y, 1, 1, 0});
    schedule_push(clicks, {x, y, 0, 1, 0});
}

// Enter goes to the solve button only when the click would turn solve mode on: moving
// the pointer there for nothing would still wipe a turn message off the table.
static bool solve_button_would_act()
{
    return stage <= stage_count && solve_mode == 0 && solve_permitted();
}

// Space spins only where the mouse could: the wheel of a table, while it is free.
static bool wheel_free()
{
    return stage <= stage_count && wheel_locked == 0;
}

// Acts on one character: the click on its key, or on the solve button for Enter.
static void act_on(int code_point)
{
    int k = key_of_code_point(code_point);
    if (k != 0)
        click_at(key_x[k] + 14, key_y[k] + 17);
    else if (code_point == '\r' && solve_button_would_act())
        click_at(solve_x, solve_y);
}

// Starts what comes next once no click is being shown: the next character, or a hold of
// the wheel while Space is down. Characters go one at a time, each once the click before
// it has acted, so that Enter typed right after a letter finds the turn as the letter
// left it. A hold starts with the pointer on the wheel and the button still up, because
// the hit mask also reads the pointer one poll late. While a real button is held nothing
// starts: the mouse is the player's then, and a panel held open stays open.
static void start_next(bool hand_on_mouse)
{
    while (!hand_on_mouse && !pending.empty() && clicks.steps.empty()) {
        act_on(pending.front());
        pending.pop_front();
    }
    if (!feed_key_down(ALLEGRO_KEY_SPACE)) {
        holding_wheel = false;
    } else if (!holding_wheel && !hand_on_mouse && clicks.steps.empty() && wheel_free()) {
        holding_wheel = true;
        schedule_push(clicks, {wheel_x, wheel_y, 0, 1, 0});
    }
}

// Shows the clicks in order, and between them holds the button down on the wheel for as
// long as Space is held.
static bool typist_read_mouse(ALLEGRO_MOUSE_STATE* mouse, double now)
{
    if (feed_reads() != last_read + 1) {
        // Another source held the mouse meanwhile: what was typed then is not ours to play.
        pending.clear();
        schedule_clear(clicks);
        holding_wheel = false;
    }
    last_read = feed_reads();
    for (int c = feed_take_typed(); c != 0; c = feed_take_typed())
        pending.push_back(c);
    if (schedule_play(clicks, mouse, now))
        return true;
    start_next(mouse->buttons != 0);
    if (schedule_play(clicks, mouse, now))
        return true;
    if (!holding_wheel)
        return false;
    mouse->x = wheel_x;
    mouse->y = wheel_y;
    mouse->buttons = 1;
    return true;
}

// A held wheel changes nothing until Space comes up, and that is a key event of its own.
static double typist_next_change(double now)
{
    if (!pending.empty())
        return 0;
    if (!holding_wheel && feed_key_down(ALLEGRO_KEY_SPACE) && wheel_free())
        return 0;
    return schedule_next_change(clicks, now);
}

const feed_source typist = {typist_read_mouse, typist_next_change};
