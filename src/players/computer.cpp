// The computer players: a source of synthetic input that plays the computer seats'
// turns with the mouse, as a person at the table would, at a pace people can follow.
#include <cmath>
#include <cstdint>
#include <string>

#include "brain/brain.h"
#include "brain/word_list.h"
#include "players/hand.h"
#include "players/players.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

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

// Shows the action with the hand, from where the pointer is; nothing for no action.
static void plan(const table_action& action, int from_x, int from_y)
{
    if (action.kind == action_spin)
        hand_spin(moves, from_x, from_y, action.charge);
    else if (action.kind == action_letter)
        hand_letter(moves, from_x, from_y, action.key);
    else if (action.kind == action_solve)
        hand_solve(moves, from_x, from_y);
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
