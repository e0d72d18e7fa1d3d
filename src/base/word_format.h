// The word list: what the word compiler writes and the computer players read.
//
// The list holds every word that the board can show: Polish words of 1 to 13 letters
// written only with the 32 letters of the letter code, folded to one case, each once.
// The file starts with word_file_magic, then the number of words of each length 1..13
// as four little-endian bytes each, then one bit stream (least significant bit first)
// of the words, shortest first and in alphabet order within a length. Each word is
// stored as the number of leading letters it shares with the word before it in its
// length (word_prefix_bits bits; 0 for the first word of a length), followed by its
// other letters as key numbers less one (word_letter_bits bits each). Sorted words
// share long beginnings, so the stream takes about six bytes a word against the
// sixty-odd megabytes of the dictionary it comes from.
#pragma once

#include "base/letters.h"

// The file's name in the media folder.
constexpr const char* word_file_name = "words.dat";

// The first bytes of the file.
constexpr char word_file_magic[8] = {'T', 'R', 'B', 'W', 'O', 'R', 'D', '1'};

// The longest word the board can show: the width of its widest row.
constexpr int longest_word = 13;

// Bits of a word's shared beginning, and of each of its own letters.
constexpr int word_prefix_bits = 4;
constexpr int word_letter_bits = 5;

static_assert((1 << word_prefix_bits) > longest_word - 1, "a shared beginning must fit its bits");
static_assert((1 << word_letter_bits) >= letter_count, "every key must fit a letter's bits");
