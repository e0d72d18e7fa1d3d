// The word list: what the word compiler writes and the computer players read.
//
// The list holds every word that the board can show: Polish words of 1 to 13 letters
// written only with the 32 letters of the letter code, folded to one case, each once.
// It is kept as the smallest automaton that accepts exactly those words: a word is a
// path of arcs from the first state, one arc a letter, and the words that share a
// beginning share its arcs, as words that share an ending (Polish inflection) share
// theirs. Reading a board word is a walk along it; nothing is unpacked.
//
// The file, all numbers little-endian and unsigned:
//   word_file_magic    8 bytes, the format's name and version
//   words              4 bytes: how many words the list holds
//   arc bytes          4 bytes: the length of the arcs below
//   lengths            for each length 1..13, 33 numbers of 4 bytes: how many words of
//                      that length there are, then of those how many hold key k, for
//                      k = 1..32 (what a board word with no letter shown or used fits)
//   pairs              for each length 1..13, for each two keys a < b in the order
//                      (1,2), (1,3) .. (1,32), (2,3) .. (31,32), 4 bytes: how many words of
//                      that length hold both (with the lengths, what a board word with
//                      no letter shown and one used fits)
//   arcs               the states, each a run of arcs up to and including the one
//                      marked last, the first state's at byte 0
// An arc is one byte, lowest bits first: its letter's key number less one
// (word_letter_bits), word_arc_final when a word ends after it, word_arc_last on the
// last arc of its state, word_arc_short when no target follows. Without that mark the
// target follows in one to four bytes, seven bits a byte, lowest first, the top bit set
// on every byte but the last: 0 for a state with no arcs, else the distance from the
// arc's first byte to its target state's first arc, as word_target_code writes it. A
// short arc that is the last of its state leads to the state that starts right after
// it; any other short arc leads to a state with no arcs. No arc leads to the first
// state or to itself.
#pragma once

#include <cstdint>

#include "base/letters.h"

// The file's name in the media folder.
constexpr const char* word_file_name = "words.dat";

// The first bytes of the file.
constexpr char word_file_magic[8] = {'T', 'R', 'B', 'W', 'O', 'R', 'D', '3'};

// The longest word the board can show: the width of its widest row.
constexpr int longest_word = 13;

// Two different keys, as many as there are.
constexpr int letter_pairs = letter_count * (letter_count - 1) / 2;

// The place of keys a < b among the pairs of one length.
constexpr int word_pair_index(int a, int b)
{
    return (a - 1) * (2 * letter_count - a) / 2 + (b - a - 1);
}

// Where the tallies and the pairs start.
constexpr int word_file_lengths = 8 + 4 + 4;
constexpr int word_file_pairs = word_file_lengths + 4 * longest_word * (letter_count + 1);

// The bytes before the arcs.
constexpr int word_file_head = word_file_pairs + 4 * longest_word * letter_pairs;

// An arc's byte: its letter, and three marks.
constexpr int word_letter_bits = 5;
constexpr unsigned word_arc_final = 1u << 5;
constexpr unsigned word_arc_last = 1u << 6;
constexpr unsigned word_arc_short = 1u << 7;

// The most bytes a target takes.
constexpr int word_target_bytes = 4;

// A target's number for an arc at offset from leading to a state at offset to: the
// distance, forward ones even and backward ones odd, never 0 since to differs from from.
constexpr uint32_t word_target_code(uint32_t from, uint32_t to)
{
    return to > from ? 2 * (to - from) : 2 * (from - to) - 1;
}

// The offset a target's number leads to from an arc at offset from.
constexpr int64_t word_target_offset(uint32_t from, uint32_t code)
{
    return code % 2 == 0 ? static_cast<int64_t>(from) + code / 2 : static_cast<int64_t>(from) - (code + 1) / 2;
}

// The bytes a target's number takes at the least.
constexpr int word_target_size(uint32_t code)
{
    return code < (1u << 7) ? 1 : code < (1u << 14) ? 2 : code < (1u << 21) ? 3 : 4;
}

static_assert((1 << word_letter_bits) >= letter_count, "every key must fit a letter's bits");
static_assert(word_pair_index(1, 2) == 0 && word_pair_index(2, 3) == letter_count - 1 &&
                  word_pair_index(letter_count - 1, letter_count) == letter_pairs - 1,
              "the pairs fill their table");
