// What the game's loop and the phone server hand each other: actions that phones ask
// for, in; the table as each seat's page is to show it, out. The server's thread owns
// the sockets and never touches the game state; the loop owns the game state and never
// waits on a socket. Both sides only copy these plain values across.
#pragma once

#include <array>
#include <string>

// Seats a phone can take, and the letter keys its page shows.
constexpr int phone_seat_count = 3;
constexpr int phone_key_count = 32;

// Audience pages a run takes at once, beside the seats' pages, and the longest guess of
// the phrase one may send, in characters.
constexpr int audience_page_max = 60;
constexpr int audience_guess_max = 120;

// What a phone asked for. The server checks each message's shape before it queues one
// (the seat's own secret, a known kind, a key 1..32, a name as below); whether the
// table takes it now (the seat's turn, the key enabled) is the loop's to decide.
enum class phone_kind {
    join,       // a page opened the seat (a reload or a second device too); name may be set
    name,       // the player set the seat's name
    key,        // a letter key tapped: key is 1..32
    spin_down,  // the spin button pressed and held
    spin_up,    // the spin button let go (also sent by the server for a page that is
                // gone or silent for 2 s while holding it)
    solve,      // "Odgaduję hasło" tapped
    leave,      // the seat's last page disconnected
    guess,      // an audience page's guess of the whole phrase, in text
};

// An audience page's action comes with seat -1 and the page's number; of the kinds it
// only sends join (with the page's own mark in text, so that a page that comes back
// keeps its points), name, guess and leave.
struct phone_action {
    int seat;          // 0..2, or -1 for an audience page
    phone_kind kind;
    int key;           // 1..32 for key, else 0
    std::string name;  // join and name: 0 to 12 letters, digits and spaces, UTF-8
    int page = 0;      // an audience page's number in this run, from 1
    std::string text;  // join: the page's mark, 32 hex digits; guess: the guess, UTF-8
};

// One seat's page as it stands (an audience page's too: its seat is -1, and it may do
// nothing, so keys, spin, solve and solving stay off): everything the page shows, already worked out by the
// loop, so that the page only draws it.
struct phone_table {
    int seat = 0;                                   // 0..2, the page's own seat; -1 the audience
    std::array<std::string, phone_seat_count> names;  // each seat's name as the strips show it
    int turn = 0;                                   // whose turn, 0..2
    int stage = 1, stages = 5;                      // the stage played, of how many
    std::array<long, phone_seat_count> stage_money{};  // each seat's money in this stage
    std::array<long, phone_seat_count> total_money{};  // and over the game
    std::string category;                           // the category's name, as shown
    // The board's four rows of 11, 13, 13 and 11 cells, a character a cell in UTF-8:
    // ' ' no tile, '_' a tile still hidden, else the letter uncovered.
    std::array<std::string, 4> rows;
    std::string used;  // 32 characters, '1' where letter key k+1 has been used, else '0'
    std::string keys;  // 32 characters, '1' where the table takes key k+1 from this seat now
    bool spin = false;     // the spin button would act for this seat now
    bool solve = false;    // "Odgaduję hasło" would act for this seat now
    bool solving = false;  // this seat is solving: keys fill in the board
    int meter = 0;         // the power meter, 0..41, as the table shows it
    std::string prize;     // the prize the wheel points at, as shown, or empty
    std::string message;   // the turn's message line, as shown, or empty
};

// What one audience page shows of its own: worked out by the loop for that page alone.
struct audience_view {
    std::string name;   // the name it goes by: its own, or "Widz n"
    long points = 0;    // its points over the game
    bool known = false; // it has guessed this stage's phrase
    int gained = 0;     // what the stage's right guess brought, or 0
    // The phrase, only once this page has guessed it or the stage is over; the stage
    // it belongs to, so that the page can tell the last stage's from this one's.
    std::string phrase;
    int phrase_stage = 0;
    int place = 0, of = 0;  // on the results: its place among how many, else 0
};

// The answer to an audience page's guess, or to a page there was no room for.
enum class audience_answer {
    right,    // the phrase: the page scored gained points
    wrong,    // not the phrase; the next guess waits 5 s
    not_now,  // not judged: too soon, already known, or no stage being played
    full,     // the audience has no room for another one
};
