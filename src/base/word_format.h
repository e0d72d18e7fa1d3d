// The word list: what the word compiler writes and the computer players read.
//
// The list holds every word that the board can show: Polish words of 1 to 13 letters
// written only with the 32 letters of the letter code, folded to one case, each once.
// It is kept as the smallest automaton that accepts exactly those words: a word is a
// path of arcs from the first state, one arc a letter, and the words that share a
// beginning share its arcs, as words that share an ending (Polish inflection) share
// theirs. Reading a board word is a walk along it; nothing is unpacked.
//
// The file, all numbers little-endian:
//   word_file_magic                        8 bytes, the format's name and version
//   words, arcs, target bits               three 4-byte numbers
//   arcs                                   arcs x (word_arc_fixed_bits + target bits)
//                                          bits, least significant bit first, then
//                                          zero bytes up to a whole byte and 7 more
// A state is the run of arcs from its first arc up to and including the first arc
// marked last; the first state's run starts at arc 0, and no arc leads back to it, so a
// target of 0 means the arc leads to a state with no arcs. Each arc holds, lowest bits
// first: its letter's key number less one (word_letter_bits), 1 when a word ends after
// it, 1 when it is the last arc of its state, and the first arc of the state it leads
// to (target bits). The seven spare bytes at the end let an arc be read with one
// eight-byte load wherever it lies.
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
constexpr int word_file_head = 8 + 3 * 4;

// The bits of an arc's letter, and of its letter and two marks together.
constexpr int word_letter_bits = 5;
constexpr int word_arc_fixed_bits = word_letter_bits + 2;

// The widest target: an arc and its target fit 32 bits.
constexpr int word_most_target_bits = 32 - word_arc_fixed_bits;

// The zero bytes after the last arc's byte.
constexpr int word_file_tail = 7;

static_assert((1 << word_letter_bits) >= letter_count, "every key must fit a letter's bits");
