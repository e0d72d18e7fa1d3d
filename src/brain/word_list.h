// The computer players' word list: reading it, and matching a board word against it.
#pragma once

#include <cstdint>
#include <string>

#include "base/word_format.h"

// What the word list says about one word on the board.
struct word_guess {
    long fits = 0;                            // words of the list that fit the board word
    long with_letter[letter_count + 1] = {};  // of those, how many hold key k in a hidden cell
    std::string only;                         // the one word that fits, as key numbers, when fits is 1
};

// Maps the word file at path and checks every arc of it once; false, with why, when it
// cannot be read or is not a word file of this version whole. Only a game with a
// computer that uses the list reads it.
bool load_word_list(const std::string& path, std::string& why);

// The same for a word file's bytes held in memory; the list keeps its own copy.
bool read_word_list(const std::string& bytes, std::string& why);

// Forgets the list and gives its memory back.
void clear_word_list();

// Words in the list; 0 when none is read.
long word_list_size();

// Matches a board word of length cells: pattern[i] is the key shown in cell i, or 0 for a
// hidden cell; used has bit k - 1 set for every key already used on the panel, since a
// used letter never hides under a tile.
word_guess guess_word(const int* pattern, int length, uint32_t used);
