// The rules as the tests judge a player's moves by them.
#include "rules_oracle.h"

#include "base/letters.h"
#include "puzzle/rules.h"
#include "wheel/wheel_rules.h"

// Judges moves by pure functions sharing no state; letter_refusal returns the first reason that
// applies, so the order of its checks decides the answer.
std::string letter_refusal(const letter_turn& turn, int k, bool key_used)
{
    if (!turn.panel_live)
        return "a key pressed while the panel is not live";
    if (key_used)
        return "a used key";
    if (turn.solving)
        return "";
    const bool owed = !turn.consonant_hit && turn.consonants_hidden;
    if (key_is_consonant(k))
        return owed ? "" : "a second consonant, which loses the turn";
    if (owed)
        return turn.money < vowel_price ? "a vowel without the money" : "a vowel while a consonant is owed";
    // Once no consonant is hidden, a vowel passes at any balance.
    return turn.money < vowel_price && turn.consonants_hidden ? "a vowel without the money" : "";
}

bool charge_possible(int charge)
{
    return charge >= 1 && charge <= longest_charge;
}

int fields_carried(int charge, int r)
{
    return charge + charge_fields + r;
}

int money_after_letter(int money, int prize, int key, int cells, bool solving)
{
    if (cells == 0 || solving)
        return money;
    // With money 100, a consonant of prize 300 on 2 cells gives 700; a vowel may take the balance
    // below zero.
    return key_is_consonant(key) ? money + prize * cells : money - vowel_price;
}
