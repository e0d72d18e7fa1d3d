// The word compiler: a Polish word list in, the board's words in the game's word file out.
#pragma once

#include <string>
#include <vector>

// The word as key numbers (one byte 1..32 per letter), either case folded; false when
// it is empty, longer than the board's widest row, or has a character outside the 32
// letters (q, v, x, digits, marks, letters of other languages).
bool key_word_of(const std::string& utf8, std::string& keys);

// The whole word file for a list of key-number words, in any order and with repeats.
std::string word_file_bytes(std::vector<std::string> key_words);

// Compiles the dictionary at dictionary_path into the word file at out_path and prints
// what it kept; returns the exit status (0 done, 1 failed).
int compile_words(const std::string& dictionary_path, const std::string& out_path);
