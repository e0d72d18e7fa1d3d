// The phone server: HTTP and WebSocket on a thread of its own, serving each seat's page
// from memory and passing checked actions to the loop. The loop calls these functions
// only from its own thread; nothing here blocks on the network.
#pragma once

#include "phones/phone_link.h"

#include <array>
#include <string>

struct phone_server_settings {
    std::string address;  // the numeric address to listen on and that pages must name
    int port = 0;         // the port wanted; when taken, the next free one is used
    std::array<std::string, phone_seat_count> secrets;  // each seat's secret, hex
    std::array<bool, phone_seat_count> open{};  // seats that take a phone (not computers)
    std::string audience_secret;  // the audience's secret, hex; empty: no audience
    void (*wake)() = nullptr;  // called on the server's thread when an action is queued
};

// A new secret from the operating system's random source: 128 bits as 32 hex digits.
std::string phone_secret();

// Starts listening and the server's thread. False, with the reason in *error, when no
// port could be had.
bool phone_server_start(const phone_server_settings& settings, std::string* error);

// The port listened on, once started.
int phone_server_port();

// Closes every connection and ends the thread; safe to call when not started.
void phone_server_stop();

// The next queued action, oldest first; false when none waits.
bool phone_server_take(phone_action* action);

// The next queued action of the audience, oldest first; false when none waits. They wait
// apart from the seats', so that the loop can take them between the frames of a spin.
bool phone_server_take_audience(phone_action* action);

// The table as each seat's page is to show it now; sent to that seat's page when it
// differs from what was sent last. Index is the seat.
void phone_server_publish(const std::array<phone_table, phone_seat_count>& tables);

// The table as the audience's pages are to show it now (its seat -1); sent to each of
// them when it differs from what was sent last, and to every page that joins after.
void phone_server_publish_audience(const phone_table& view);

// Sends one audience page (by its number) its own view; nothing when the page is gone.
void phone_server_tell_audience(int page, const audience_view& view);

// Answers one audience page's guess (gained: the points a right one brought), or tells
// it the audience is full; nothing when the page is gone.
void phone_server_answer_audience(int page, audience_answer answer, int gained);

// Tells every page the game is over ("Gra zakończona").
void phone_server_game_over();

// Whether a page holds the seat now.
bool phone_server_connected(int seat);

// Whether the seat's page holds the spin button now. The loop reads this, so a finger
// lifted is never lost behind a queue full of other seats' taps.
bool phone_server_holding(int seat);
