// A phone server in memory for the bench: a test pushes what phones ask for, and reads
// back what the game published and whether it said the game is over.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "phones/phone_server.h"

// Forgets everything: not started, nothing queued or published.
void fake_phones_reset();

// Queues an action as the real server queues a checked message, and wakes the loop.
void fake_phones_push(const phone_action& action);

// Whether the game started the server, and with what.
bool fake_phones_started();
const phone_server_settings& fake_phones_settings();

// Every publication, oldest first.
const std::vector<std::array<phone_table, phone_seat_count>>& fake_phones_published();

// Every audience table published, oldest first.
const std::vector<phone_table>& fake_phones_audience_tables();

// Every message told an audience page, oldest first: its own view, or an answer.
struct fake_told {
    int page;
    bool is_view;
    audience_view view;
    audience_answer answer;
    int gained;
};
const std::vector<fake_told>& fake_phones_told();

// Times the game said the game is over.
int fake_phones_games_over();

// Lets go of the seat's hold as the server's state only, its message lost, as a queue
// full of other seats' taps would lose it.
void fake_phones_let_go_quietly(int seat);

// Makes the next start fail, as when no port can be had.
void fake_phones_refuse_start(bool refuse);
