// The computer players' word list: loading it, and matching a board word against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/word_format.h"

// What the word list says about one word on the board.
struct word_guess {
    long fits = 0;                        // words of the list that fit the board word
    long with_letter[letter_count + 1] = {};  // of those, how many hold key k in a hidden cell
    std::string only;                     // the one word that fits, as key numbers, when fits is 1
};

// Reads the word file at path; false, with why, when it cannot. Takes a few tens of
// megabytes, so only a game with a computer that uses the list loads it.
bool load_word_list(const std::string& path, std::string& why);

// Replaces the list with these words, given as key numbers (one byte 1..32 a letter).
void set_word_list(const std::vector<std::string>& key_words);

// Forgets the list and gives its memory back.
void clear_word_list();

// Words in the list; 0 when none is loaded.
long word_list_size();

// Places on the board that guess_word keeps the fits of: slots 0..word_slot_count - 1.
constexpr int word_slot_count = 64;

// Matches a board word of length cells: pattern[i] is the key shown in cell i, or 0 for a
// hidden cell; used has bit k - 1 set for every key already used on the panel, since a
// used letter never hides under a tile. slot names the word's place on the board: the
// fits of a slot are kept and only narrowed while its clues only grow.
word_guess guess_word(int slot, const int* pattern, int length, uint32_t used);
