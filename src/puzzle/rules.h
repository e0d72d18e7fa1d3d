// The turn rules in numbers: the price of a vowel and when the solve button may be used.
// The turn rules and the action buttons play by these; the computer players' table view
// reads them, and nothing here knows the phrase.
#pragma once

// What a vowel costs, once, however many cells it uncovers.
constexpr int vowel_price = 200;

// The solve button may only be used during a turn (letters_enabled 1), once a consonant
// has been hit since the spin or when no consonant is hidden any more. Before the spin
// no letter can be entered, so solve mode there would lock the wheel for good.
constexpr int solve_allowed(int letters_enabled, int consonant_picks, int consonants_left)
{
    return letters_enabled == 1 && (consonant_picks == 1 || consonants_left == 0);
}
