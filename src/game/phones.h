// Playing from phones (--phones): the phone server's start and end, the address each
// seat's code carries, and the LAN address the game offers them on.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The port the server listens on unless --listen names one; a taken port moves on to
// the next free one.
constexpr int default_phone_port = 8080;

// Starts the phone server for the seats that are no computer's, on --listen's address or
// the LAN's. Without an address, or when no port can be had, the game is played at the
// table and phones_problem() says why.
void start_phones();

// Tells every page that the game is over and stops the server; nothing when not started.
void end_phones();

// Whether the server runs; the reason it does not, in Polish, when it was asked for.
bool phones_running();
const std::string& phones_problem();

// Whether the server did not run for want of an address: --listen is the way then.
bool phones_address_missing();

// The address a seat's code carries: the page of seat p with its secret; empty when the
// server does not run.
std::string phone_seat_address(int p);

// The address the audience's code carries, the same for all of the audience, with its
// own secret; empty when the server does not run.
std::string phone_audience_address();

// join_screen.cpp: the join screen of a game with phones: after the title until Enter or
// its start button, or (held) while F2 is held during the game; with audience_only,
// while F3 is held, the audience's code alone, large. False when Escape ended it.
bool show_join_screen(bool held, bool audience_only = false);
