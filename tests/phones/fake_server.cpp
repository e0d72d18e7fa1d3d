// The phone server in memory: a queue in, a record out, on the loop's own thread.
#include "fake_server.h"

#include <cstdio>
#include <deque>

// A queue and a few records stand in for the network here. A push appends to the one queue and
// wakes the loop, the two takes draw from it, and whatever the game publishes, tells or answers is
// kept in order for a test to read. All of it is file-wide state that outlives a game, so a test
// resets first or finds the last one's records. Nothing locks, since everything runs on one
// thread.
static bool started, refuse;
static phone_server_settings settings;
static std::deque<phone_action> queued;
static std::vector<std::array<phone_table, phone_seat_count>> published;
static int games_over;
static std::vector<phone_table> audience_tables;
static std::vector<fake_told> told;
static bool connected[phone_seat_count], held[phone_seat_count];

void fake_phones_reset()
{
    started = refuse = false;
    // This also drops the last game's wake callback, so actions pushed before the next start only
    // queue up.
    settings = phone_server_settings{};
    queued.clear();
    published.clear();
    audience_tables.clear();
    told.clear();
    games_over = 0;
    for (int seat = 0; seat < phone_seat_count; seat++)
        connected[seat] = held[seat] = false;
}

void fake_phones_push(const phone_action& action)
{
    // The state the real server keeps beside its queue: who is connected, who holds.
    if (action.seat >= 0 && action.seat < phone_seat_count) {
        // Only a join or a leave changes the connection; a key or a guess must not.
        if (action.kind == phone_kind::join || action.kind == phone_kind::leave)
            connected[action.seat] = action.kind == phone_kind::join;
        if (action.kind == phone_kind::spin_down || action.kind == phone_kind::spin_up)
            held[action.seat] = action.kind == phone_kind::spin_down;
        // A phone that leaves in mid-press sends no spin_up, so its hold ends here.
        if (action.kind == phone_kind::leave)
            held[action.seat] = false;
    }
    queued.push_back(action);
    // Empty until a start brings settings; it is called after the queuing, so the woken loop finds
    // the action.
    if (settings.wake)
        settings.wake();
}

void fake_phones_let_go_quietly(int seat) { held[seat] = false; }

bool fake_phones_started() { return started; }
const phone_server_settings& fake_phones_settings() { return settings; }
const std::vector<std::array<phone_table, phone_seat_count>>& fake_phones_published() { return published; }
const std::vector<phone_table>& fake_phones_audience_tables() { return audience_tables; }
const std::vector<fake_told>& fake_phones_told() { return told; }
int fake_phones_games_over() { return games_over; }
void fake_phones_refuse_start(bool refuse_next) { refuse = refuse_next; }

std::string phone_secret()
{
    // A reset leaves the counter alone, so secrets differ across the games of one process.
    static unsigned counter;
    char text[33];
    std::snprintf(text, sizeof text, "%032x", ++counter);
    return text;
}

bool phone_server_start(const phone_server_settings& wanted, std::string* error)
{
    if (refuse) {
        *error = "no port";
        return false;
    }
    settings = wanted;
    started = true;
    // Seats count as connected without a join; a leave pushed before the start is overwritten
    // here.
    for (bool& seat : connected)
        seat = true;
    return true;
}

int phone_server_port() { return started ? (settings.port ? settings.port : 8080) : 0; }

void phone_server_stop() { started = false; }

// The seats' actions and the audience's wait apart, as in the real server.
static bool take_from(phone_action* action, bool audience)
{
    // The oldest match goes first and the rest keep their order: of seats 0, -1, 1 the audience's
    // take removes -1 and leaves 0, 1.
    for (auto it = queued.begin(); it != queued.end(); ++it)
        if ((it->seat < 0) == audience) {
            *action = *it;
            queued.erase(it);
            return true;
        }
    return false;
}

bool phone_server_take(phone_action* action) { return take_from(action, false); }

bool phone_server_take_audience(phone_action* action) { return take_from(action, true); }

void phone_server_publish(const std::array<phone_table, phone_seat_count>& tables)
{
    published.push_back(tables);
}

void phone_server_game_over() { games_over++; }

bool phone_server_connected(int seat) { return started && connected[seat]; }

bool phone_server_holding(int seat) { return started && held[seat]; }

void phone_server_publish_audience(const phone_table& view) { audience_tables.push_back(view); }

void phone_server_tell_audience(int page, const audience_view& view)
{
    // The last two values are only fillers; is_view says which fields count.
    told.push_back({page, true, view, audience_answer::not_now, 0});
}

void phone_server_answer_audience(int page, audience_answer answer, int gained)
{
    told.push_back({page, false, audience_view{}, answer, gained});
}
