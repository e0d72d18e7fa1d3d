// Players that are no hand on the mouse: sources of synthetic input that play through
// the input feed, so the game sees nothing but a mouse.
#pragma once

#include <array>
#include <string>

#include "phones/phone_link.h"
#include "shell/input_feed.h"

// Where a player's pointer goes to act: a point of the wheel's disc above its hub (the
// hit mask must say so) and the middle of the solve button.
constexpr int wheel_x = 702, wheel_y = 470;
constexpr int solve_x = 456, solve_y = 583;

// players.cpp: plugs every source into the input feed, the first to be asked first.
void plug_in_players();

// typist.cpp: plays from the keyboard: letters, Space for the wheel, Enter to solve.
extern const feed_source typist;

// typist.cpp: forgets what was typed and what is being shown: a fresh run.
void reset_typist();

// computer.cpp: plays the computer seats' turns (--computer) with the mouse, from what
// the table shows; the people's mouse does nothing meanwhile.
extern const feed_source computer;

// computer.cpp: readies the computer seats for a run, with nothing being shown; each
// seat's level and random numbers are set at the computer's first read.
void seat_computers();

// computer.cpp: loads the word list for a trudny computer; a game without one never
// loads it. A list that cannot be read stops the game, naming it.
void read_computer_words();

// phone.cpp: plays the turns of the seats taken by phones (--phones) with the mouse, as
// their players tap their pages; the table's mouse and keyboard still act meanwhile.
extern const feed_source phone;

// phone.cpp: readies the phone seats for a run: no phone joined, no action waiting.
void seat_phones();

// phone.cpp: while held, the phones' taps wait instead of acting (the join screen is
// over the table); joins and names still come in.
void hold_phone_play(bool held);

// phone.cpp: takes in what the phones have asked for since the last look. Every mouse
// read does it; a screen that reads no mouse calls it itself.
void take_phone_actions();

// phone.cpp: 1 while a phone holds seat p.
int phone_joined(int p);

// phone.cpp: the power meter's ticks while a phone holds the wheel's button, else 0.
int phone_meter();

// phone.cpp: one UTF-8 character of text at text[at]: its code point, and at moved
// past it; -1 for bytes that are no character.
int next_code_point(const std::string& text, size_t& at);

// phone.cpp: whether a name may stand for a seat: 0 to 12 letters, digits and spaces,
// Polish letters and other Latin ones included, in UTF-8.
bool seat_name_fits(const std::string& name);

// phone.cpp: whether the table takes letter key k (1..32) from the player whose turn it
// is now, as a letter of the phrase; a click that only loses the turn is not taken.
bool letter_key_taken(int k);

// phone.cpp: whether a press on the wheel, or on "Odgaduję hasło", would act now.
bool wheel_would_spin();
bool solve_would_start();

// phone_table.cpp: every seat's page as the table stands now.
void fill_phone_tables(std::array<phone_table, phone_seat_count>& tables);

// phone_table.cpp: hands the phone server every seat's page when any differs from what
// it was handed last.
void publish_phone_tables();

// phone_table.cpp: forgets what was handed over, for a fresh run.
void forget_published_tables();

// audience.cpp: whether guess, as typed on a phone, is the phrase (in the letter code,
// as the board lays it out): its letters alone count, in any case, spaces, punctuation
// and digits left out; a Polish letter typed without its mark stands for the letter
// with it, but not the other way round; a letter outside the alphabet is always wrong.
bool guess_matches(const std::string& guess, const std::string& board_phrase);

// audience.cpp: the phrase as words, upper case, one space between words.
std::string phrase_words(const std::string& board_phrase);

// audience.cpp: takes in an audience page's join, name, guess or leave. A guess is
// judged at once against the board: right scores the tiles still hidden, once a stage;
// wrong holds the page's next guess back for audience_guess_pause seconds.
void take_audience_action(const phone_action& action);
constexpr double audience_guess_pause = 5.0;

// audience.cpp: brings the audience's figures in the game state up to date and sends
// each audience page its own view where it changed (the table they share goes with the
// seats' tables).
void update_audience();

// audience.cpp: takes in every audience action waiting; every mouse read does it, and
// (with phones) every frame presented, so that a guess is answered during a spin too.
void take_audience_actions();

// audience.cpp: forgets every audience page and its points, and takes the audience's
// actions between frames from now on: a fresh run with phones.
void seat_audience();
