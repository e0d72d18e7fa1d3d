// The game's way of reading a phrase file, for the tests to hold the compiler to.
#pragma once

#include <map>
#include <string>
#include <vector>

// Everything the loader can draw from one phrase file.
struct loader_draw {
    int count = 0;                     // the loader's line count
    std::map<std::string, int> picks;  // unscrambled phrase -> values of the pick choosing it
};

// Counts, picks and unscrambles exactly as the loader does, for every possible pick.
loader_draw draw_every_pick(const std::string& path);

// The whole file as bytes.
std::string file_bytes(const std::string& path);

// The four board rows of a phrase line, each padded with blanks to its row's width.
std::vector<std::string> rows_of(const std::string& phrase);

// The words of a phrase line read row by row, parted by single spaces.
std::string words_of(const std::string& phrase);
