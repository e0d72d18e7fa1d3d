// The rules as the tests judge a player's moves by them, written once for the brain's
// tests, the computer play test and the game watch. The numbers are the game's own names
// (the vowel's price, the power meter's charge), so a changed rule changes the judge too.
#pragma once

#include <string>

// The facts of a turn that the turn rules judge a letter key by.
struct letter_turn {
    bool panel_live = false;         // a letter may be chosen (letters_enabled)
    bool solving = false;            // the player is entering the phrase (solve_mode)
    bool consonant_hit = false;      // a consonant was hit since the spin (consonant_picks)
    bool consonants_hidden = false;  // some consonant is still under a tile
    int money = 0;                   // the player's money in this stage
};

// Why the turn rules would not carry out key k (1..32) as a letter of the phrase, or ""
// when they would: the key used, the panel not live, a vowel refused for want of money
// or while a consonant is owed, a consonant where it only loses the turn.
std::string letter_refusal(const letter_turn& turn, int k, bool key_used);

// 1 when a charge of the power meter is one a held button can give.
bool charge_possible(int charge);

// The fields a charge of charge ticks carries the wheel, with the spin's random number
// r (0 up to the unaimed fields).
int fields_carried(int charge, int r);

// The player's money after a letter of prize uncovers cells cells: a consonant pays the
// prize per cell, a vowel costs its price once; nothing changes hands while solving or
// for a letter that is not there.
int money_after_letter(int money, int prize, int key, int cells, bool solving);
