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
constexpr char word_file_magic[8] = {'T', 'R', 'B', 'W', 'O', 'R', 'D', '2'};

// The longest word the board can show: the width of its widest row.
constexpr int longest_word = 13;

// The bytes before the arcs.
constexpr int word_file_head = 8 + 4 + 4 + 4 * longest_word * (letter_count + 1);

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
