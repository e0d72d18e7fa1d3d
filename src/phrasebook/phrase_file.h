// Reading and checking the game's scrambled phrase files, shared by the game's loader,
// its start-up check, the phrase compiler and the tests. Nothing here draws or exits:
// every operation returns what it found, and the caller decides what to do about it.
#pragma once

#include <istream>
#include <string>
#include <vector>

// Different phrases of a file are counted up to this many: a game draws five phrases,
// so whether a category holds more than that is all the loader needs to know.
constexpr int phrases_counted_up_to = 16;

// What a whole phrase file is worth to the loader.
struct phrase_file_verdict {
    std::string fault;  // why the file is refused; empty when every line it can give is good
    int line = 0;       // the refused line, from 1; 0 when the file as a whole cannot be read
    int phrases = 0;    // different phrases the loader can give from it, when it is good,
                        // counted up to phrases_counted_up_to
};

// The loader's first pass: one count per line read, the read that finds nothing after
// the last line feed included, so N lines that all end with a line feed count N + 1 and
// an empty file 1. Stops at the end of the file or at any read that fails; returns
// false when a read failed for another reason than the end (a folder, a disk error).
bool count_line_reads(std::istream& in, int& count);

// The loader's second pass: reads up to line min(pick + 1, count - 1), the chosen one
// (line 1 is only chosen from a file of one line; nothing is read when count - 1 < 1).
// Gives the line without a carriage return before its line feed, still scrambled, and
// its number; returns false when a read failed for another reason than the end.
bool read_chosen_line(std::istream& in, int count, int pick, std::string& line,
                      int& line_number);

// The line number that pick chooses out of count line reads.
int chosen_line_number(int count, int pick);

// Why an unscrambled phrase would give a stage that no one can win (empty, longer than
// the board, a byte that no letter key uncovers), or null when it is good.
const char* phrase_fault(const std::string& phrase);

// The loader's check of every line it can choose, over file contents in a stream.
phrase_file_verdict check_phrase_stream(std::istream& in);

// The same check over file contents given as bytes.
phrase_file_verdict check_phrase_bytes(const std::string& bytes);

// The same check over the file at path; a file that cannot be opened or read through
// is refused as a whole.
phrase_file_verdict check_phrase_file(const std::string& path);

// The whole content of a phrase file that gives each of the laid-out phrases boards
// equally often.
std::string phrase_file_text(const std::vector<std::string>& boards);
