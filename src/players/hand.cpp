// The hand: think, travel, aim and press, as a person's hand on the mouse would.
#include "players/hand.h"

#include <cmath>

#include "players/players.h"
#include "shell/state.h"

// The pace of a hand on the mouse. Before each action the pointer keeps still a while,
// then travels to its target in a new position every frame, a longer way taking longer,
// and rests there a moment before the button goes down: about a second an action.
constexpr double think_seconds = 0.45;
constexpr double travel_seconds_per_pixel = 0.0007;
constexpr double shortest_travel = 0.15, longest_travel = 0.4;
constexpr double travel_step = 0.02;
constexpr double aim_seconds = 0.2;

// The way from where the pointer is to the target, one position a frame, starting and
// stopping gently as a hand does.
static void travel(feed_schedule& schedule, int from_x, int from_y, int to_x, int to_y)
{
    const double distance = std::hypot(to_x - from_x, to_y - from_y);
    double seconds = distance * travel_seconds_per_pixel;
    seconds = seconds < shortest_travel ? shortest_travel : seconds > longest_travel ? longest_travel : seconds;
    const int steps = static_cast<int>(std::ceil(seconds / travel_step));
    for (int i = 1; i <= steps; i++) {
        const double t = static_cast<double>(i) / steps, eased = t * t * (3 - 2 * t);
        const int x = from_x + static_cast<int>(std::lround((to_x - from_x) * eased));
        const int y = from_y + static_cast<int>(std::lround((to_y - from_y) * eased));
        schedule_push(schedule, {x, y, 0, 1, travel_step});
    }
}

// Still, then onto the target, a moment there with the button up, the button down for
// held_reads reads and up again. Zones and buttons are read one poll late, so the press
// acts in the pass after it, with the pointer still on the target.
static void press(feed_schedule& schedule, int from_x, int from_y, int x, int y, int held_reads)
{
    schedule_push(schedule, {from_x, from_y, 0, 1, think_seconds});
    travel(schedule, from_x, from_y, x, y);
    schedule_push(schedule, {x, y, 0, 2, aim_seconds});
    schedule_push(schedule, {x, y, 1, held_reads, 0});
    schedule_push(schedule, {x, y, 0, 1, 0});
}

// On the wheel the press starts the spin and every read of its charge draws one tick.
void hand_spin(feed_schedule& schedule, int from_x, int from_y, int charge)
{
    press(schedule, from_x, from_y, wheel_x, wheel_y, charge);
}

void hand_letter(feed_schedule& schedule, int from_x, int from_y, int key)
{
    press(schedule, from_x, from_y, key_x[key] + 14, key_y[key] + 17, 1);
}

void hand_solve(feed_schedule& schedule, int from_x, int from_y)
{
    press(schedule, from_x, from_y, solve_x, solve_y, 1);
}
