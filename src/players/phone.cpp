// The phones: a source of synthetic input that plays what the phone seats' players tap
// on their pages, as a hand on the table would: the pointer onto the key and a press,
// the button held on the wheel for as long as the finger is on the page's spin button.
// Only what the table would take from the seat whose turn it is acts; the rest is
// dropped. The source takes a read only while it shows something, so the table's mouse
// and keyboard still act on a phone seat's turn, and a lost phone never blocks a game.
#include <deque>
#include <string>

#include "phones/phone_server.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"
#include "wheel/wheel_rules.h"

// At most this many taps wait for the one being shown; a phone tapping faster loses the rest.
constexpr size_t most_waiting = 8;

static std::deque<phone_action> waiting;         // taps of the seat whose turn it is, oldest first
static feed_schedule taps;                       // the tap being shown
static int joined[player_count];                 // 1 while a phone holds seat p
static std::string given_names[player_count];    // the names --names gave, before any phone's
static bool holding;                             // the wheel's button is held for a phone
static int holding_seat;                         // whose phone holds it
static int held_reads;                           // reads the button has been shown down
static bool play_held;                           // the join screen is up: taps wait

int next_code_point(const std::string& text, size_t& at)
{
    const unsigned char first = text[at++];
    if (first < 0x80)
        return first;
    int extra = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc2 ? 1 : -1;
    if (extra < 0 || at + extra > text.size())
        return -1;
    int code = first & (0x3f >> extra);
    for (int i = 0; i < extra; i++) {
        const unsigned char next = text[at++];
        if ((next & 0xc0) != 0x80)
            return -1;
        code = (code << 6) | (next & 0x3f);
    }
    return code;
}

// Letters, digits and spaces: Latin letters with or without their marks, which the
// game's font draws, from A to ž.
static bool name_character(int c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    return c >= 0xc0 && c <= 0x17f && c != 0xd7 && c != 0xf7;
}

bool seat_name_fits(const std::string& name)
{
    int characters = 0;
    for (size_t at = 0; at < name.size();) {
        if (!name_character(next_code_point(name, at)))
            return false;
        characters++;
    }
    return characters <= 12;
}

// The seat's turn at a table that is being played, and the seat no computer's.
static bool seat_plays_now(int seat)
{
    return stage <= stage_count && stage_prepared == 1 && seat == player && computer_seat[seat] == 0;
}

bool letter_key_taken(int k)
{
    if (stage > stage_count || letters_enabled != 1 || k < 1 || k > letter_count || letter_used[k])
        return false;
    if (solve_mode == 1)
        return true;
    const bool none_hidden = consonants_left == 0;
    const bool owed = consonant_picks == 0 && !none_hidden;
    if (key_is_consonant(k))
        return owed;
    return !owed && (score[player][stage] >= 200 || none_hidden);
}

bool wheel_would_spin()
{
    return stage <= stage_count && stage_prepared == 1 && wheel_locked == 0;
}

bool solve_would_start()
{
    return stage <= stage_count && solve_mode == 0 && solve_permitted() == 1;
}

// Whether the table takes the action from its seat now.
static bool acts_now(const phone_action& action)
{
    if (!seat_plays_now(action.seat))
        return false;
    if (action.kind == phone_kind::key)
        return letter_key_taken(action.key);
    if (action.kind == phone_kind::spin_down)
        return wheel_would_spin();
    if (action.kind == phone_kind::solve)
        return solve_would_start();
    return false;
}

// A press as a hand makes it: the pointer onto the spot, the button down for one read,
// then up, the pointer staying there. Zones and buttons are read one poll late, so the
// press acts in the pass after it, with the pointer still on the spot.
static void press_at(int x, int y)
{
    schedule_push(taps, {x, y, 0, 1, 0});
    schedule_push(taps, {x, y, 1, 1, 0});
    schedule_push(taps, {x, y, 0, 1, 0});
}

// Lets go of the wheel: at once when the hold was shown, else after the one read down
// that starts the spin, as a quick tap on the page's button charges one tick.
static void release_wheel()
{
    if (!holding)
        return;
    holding = false;
    if (held_reads == 0)
        schedule_push(taps, {wheel_x, wheel_y, 1, 1, 0});
    schedule_push(taps, {wheel_x, wheel_y, 0, 1, 0});
}

// Joins, names and leaves act at once, wherever the game is; a lifted finger ends its
// own hold; taps wait for their turn to be shown only while it is their seat's turn.
static void take_in(const phone_action& action)
{
    if (action.seat == -1) {
        take_audience_action(action);
        return;
    }
    if (action.seat < 0 || action.seat >= player_count)
        return;
    const int p = action.seat;
    switch (action.kind) {
    case phone_kind::join:
    case phone_kind::name:
        if (action.kind == phone_kind::join)
            joined[p] = 1;
        if (seat_name_fits(action.name) && (action.kind == phone_kind::name || !action.name.empty()))
            seat_names[p] = action.name.empty() ? given_names[p] : action.name;
        return;
    case phone_kind::leave:
        joined[p] = 0;
        if (holding && holding_seat == p)
            release_wheel();
        return;
    case phone_kind::spin_up:
        if (holding && holding_seat == p)
            release_wheel();
        return;
    case phone_kind::key:
        if (action.key < 1 || action.key > letter_count)
            return;
        break;
    case phone_kind::spin_down:
    case phone_kind::solve:
        break;
    case phone_kind::guess:
        return;
    }
    if (seat_plays_now(p) && waiting.size() < most_waiting)
        waiting.push_back(action);
}

void take_phone_actions()
{
    phone_action action;
    while (phone_server_take(&action))
        take_in(action);
    take_audience_actions();
    // A page gone is the server's state, not only a message: a leave lost behind a full
    // queue still frees the seat.
    for (int p = 0; p < player_count; p++)
        if (joined[p] && !phone_server_connected(p))
            joined[p] = 0;
}

// Starts the next tap that the table takes now, once nothing is being shown; the ones it
// would not take are dropped.
static void start_next()
{
    while (!play_held && !holding && taps.steps.empty() && !waiting.empty()) {
        const phone_action action = waiting.front();
        waiting.pop_front();
        if (!acts_now(action))
            continue;
        if (action.kind == phone_kind::key) {
            press_at(key_x[action.key] + 14, key_y[action.key] + 17);
        } else if (action.kind == phone_kind::solve) {
            press_at(solve_x, solve_y);
        } else {
            // The hit mask reads the pointer one poll late: onto the wheel first, then down.
            schedule_push(taps, {wheel_x, wheel_y, 0, 1, 0});
            holding = true;
            holding_seat = action.seat;
            held_reads = 0;
        }
    }
}

static bool phone_read_mouse(ALLEGRO_MOUSE_STATE* mouse, double now)
{
    take_phone_actions();
    // A finger lifted and a page gone are the server's state, read here, so that neither
    // is lost behind a queue full of other seats' taps.
    if (holding && (!phone_server_holding(holding_seat) || !phone_server_connected(holding_seat)))
        release_wheel();
    // A hold belongs to its seat's turn at the table and to one spin: the read after the
    // longest charge is the first after the wheel has turned, and the wheel takes no hold
    // then, whatever the page still holds. Anything else ends it too.
    if (holding && (stage > stage_count || player != holding_seat || held_reads > longest_charge))
        holding = false;
    if (schedule_play(taps, mouse, now))
        return true;
    start_next();
    if (schedule_play(taps, mouse, now))
        return true;
    if (!holding)
        return false;
    mouse->x = wheel_x;
    mouse->y = wheel_y;
    mouse->buttons = 1;
    held_reads++;
    // The spin's charge runs in a loop of its own: the pages follow the meter from here.
    publish_phone_tables();
    return true;
}

// A hold changes nothing until the finger lifts, and that comes as a message, which
// wakes the loop.
static double phone_next_change(double now)
{
    if (!play_held && !holding && !waiting.empty())
        return 0;
    return schedule_next_change(taps, now);
}

const feed_source phone = {phone_read_mouse, phone_next_change};

void seat_phones()
{
    waiting.clear();
    schedule_clear(taps);
    holding = play_held = false;
    held_reads = 0;
    for (int p = 0; p < player_count; p++) {
        joined[p] = 0;
        given_names[p] = seat_names[p];
    }
}

void hold_phone_play(bool held)
{
    play_held = held;
}

int phone_joined(int p)
{
    return joined[p];
}

int phone_meter()
{
    if (!holding || held_reads < 2)
        return 0;
    return held_reads - 1 > longest_charge ? longest_charge : held_reads - 1;
}
