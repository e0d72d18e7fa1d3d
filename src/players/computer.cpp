// The computer players: a source of synthetic input that plays the computer seats'
// turns with the mouse, as a person at the table would, at a pace people can follow.
#include <cmath>
#include <cstdint>
#include <string>

#include "brain/brain.h"
#include "brain/word_list.h"
#include "players/players.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// The pace of a hand on the mouse. Before each action the pointer keeps still a while,
// then travels to its target in a new position every frame, a longer way taking longer,
// and rests there a moment before the button goes down: about a second an action.
constexpr double think_seconds = 0.45;
constexpr double travel_seconds_per_pixel = 0.0007;
constexpr double shortest_travel = 0.15, longest_travel = 0.4;
constexpr double travel_step = 0.02;
constexpr double aim_seconds = 0.2;

static computer_mind minds[player_count];  // each seat's level and its own random numbers
static bool minds_seeded;                  // the random numbers were seeded in this run
static feed_schedule moves;                // the action being shown
static bool resting;                       // the last decision found nothing to do

// The computer holds the mouse for as long as a stage is played and the turn is a
// computer seat's, thinking included: the people's mouse does nothing meanwhile. The
// results screen is the people's: Enter, or a button, is theirs to press.
static bool computer_plays_now()
{
    return stage <= stage_count && computer_seat[player] == 1;
}

// Each seat's random numbers start from the clock of the first read, so games differ in
// play, while a run on the bench's virtual clock comes out the same every time.
static void seed_minds(double now)
{
    const uint32_t clock_bits = static_cast<uint32_t>(std::fmod(now * 1e6, 4294967296.0));
    for (int p = 0; p < player_count; p++) {
        minds[p].level = computer_latwy[p] ? level_latwy : level_trudny;
        minds[p].random = (clock_bits ^ (0x9e3779b9u * (p + 1))) | 1;
    }
    minds_seeded = true;
}

// The way from where the pointer is to the target, one position a frame, starting and
// stopping gently as a hand does.
static void travel(int from_x, int from_y, int to_x, int to_y)
{
    const double distance = std::hypot(to_x - from_x, to_y - from_y);
    double seconds = distance * travel_seconds_per_pixel;
    seconds = seconds < shortest_travel ? shortest_travel : seconds > longest_travel ? longest_travel : seconds;
    const int steps = static_cast<int>(std::ceil(seconds / travel_step));
    for (int i = 1; i <= steps; i++) {
        const double t = static_cast<double>(i) / steps, eased = t * t * (3 - 2 * t);
        const int x = from_x + static_cast<int>(std::lround((to_x - from_x) * eased));
        const int y = from_y + static_cast<int>(std::lround((to_y - from_y) * eased));
        schedule_push(moves, {x, y, 0, 1, travel_step});
    }
}

// Shows an action as a hand makes it: still, then onto the target, a moment there with
// the button up, the button down and up again. Zones and buttons are read one poll late,
// so the press acts in the pass after it, with the pointer still on the target. On the
// wheel the button stays down for as many reads as the power meter is to tick: the
// press starts the spin and every read of its charge draws one tick.
static void plan(const table_action& action, int from_x, int from_y)
{
    int x = wheel_x, y = wheel_y, held_reads = 1;
    if (action.kind == action_spin) {
        held_reads = action.charge;
    } else if (action.kind == action_letter) {
        x = key_x[action.key] + 14;
        y = key_y[action.key] + 17;
    } else if (action.kind == action_solve) {
        x = solve_x;
        y = solve_y;
    } else {
        return;
    }
    schedule_push(moves, {from_x, from_y, 0, 1, think_seconds});
    travel(from_x, from_y, x, y);
    schedule_push(moves, {x, y, 0, 2, aim_seconds});
    schedule_push(moves, {x, y, 1, held_reads, 0});
    schedule_push(moves, {x, y, 0, 1, 0});
}

// On a computer's turn every read is the computer's: the action being shown, or the next
// one, decided from the table as it stands when the last has acted. The pointer starts
// from where the game last saw it (the previous poll's position, which poll_input has
// just set aside). With nothing to do, as while a stage is being set up, it rests there.
static bool computer_read_mouse(ALLEGRO_MOUSE_STATE* mouse, double now)
{
    if (!computer_plays_now()) {
        // The turn has passed: whatever was left to show is no longer ours to show.
        schedule_clear(moves);
        return false;
    }
    if (!minds_seeded)
        seed_minds(now);
    if (schedule_play(moves, mouse, now))
        return true;
    table_view view;
    fill_table_view(view);
    plan(choose_action(view, minds[player]), pointer_x, pointer_y);
    resting = !schedule_play(moves, mouse, now);
    if (!resting)
        return true;
    mouse->x = pointer_x;
    mouse->y = pointer_y;
    mouse->buttons = 0;
    return true;
}

// On a computer's turn the next move is due when the schedule says, and once it is all
// shown the next read decides again. A computer resting with nothing to do waits for
// the game to move on, and the game does not wait while it does.
static double computer_next_change(double now)
{
    if (!computer_plays_now() || (resting && moves.steps.empty()))
        return -1;
    const double due = schedule_next_change(moves, now);
    return due < 0 ? 0 : due;
}

const feed_source computer = {computer_read_mouse, computer_next_change};

void seat_computers()
{
    schedule_clear(moves);
    minds_seeded = false;
    resting = false;
}

// trudny reads the board against the word list; a game without it never loads the list.
// Once loaded it stays for every later run of the program.
void read_computer_words()
{
    bool trudny = false;
    for (int p = 0; p < player_count; p++)
        trudny = trudny || (computer_seat[p] == 1 && computer_latwy[p] == 0);
    if (!trudny || word_list_size() > 0)
        return;
    std::string why;
    const std::string path = media_path(word_file_name);
    if (!load_word_list(path, why))
        platform_fail("cannot read the computer players' word list", (path + ": " + why).c_str());
}
