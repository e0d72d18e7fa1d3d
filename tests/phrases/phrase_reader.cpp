// The game's way of reading a phrase file, through the loader's own passes, for the
// tests to hold the compiler to.
#include "phrase_reader.h"

#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"

#include <fstream>
#include <sstream>

// The loader's first pass, on the file at path; 0 when it cannot be read.
static int count_lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    int count = 0;
    return in && count_line_reads(in, count) ? count : 0;
}

// The loader's second pass for one pick: the line it stops on, unscrambled.
static std::string chosen_phrase(const std::string& path, int count, int pick)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int line_number;
    read_chosen_line(in, count, pick, line, line_number);
    std::string phrase;
    for (char b : line)
        phrase += unscramble_char(b);
    return phrase;
}

// Tries every pick the loader can make on one file.
loader_draw draw_every_pick(const std::string& path)
{
    loader_draw draw;
    draw.count = count_lines(path);
    // rand() % count + 1 takes every value from 1 to count equally often.
    for (int pick = 1; pick <= draw.count; pick++)
        draw.picks[chosen_phrase(path, draw.count, pick)]++;
    return draw;
}

// Reads a whole file untouched.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Cuts a phrase line at the row ends of the board.
std::vector<std::string> rows_of(const std::string& phrase)
{
    std::vector<std::string> rows;
    for (int r = 0; r < board_rows; r++) {
        const size_t start = board_row_start(r);
        std::string row = start < phrase.size() ? phrase.substr(start, board_row_cells[r]) : "";
        row.resize(board_row_cells[r], ' ');
        rows.push_back(row);
    }
    return rows;
}

// Reads the words off the board row by row.
std::string words_of(const std::string& phrase)
{
    std::string words;
    for (const std::string& row : rows_of(phrase)) {
        std::istringstream in(row);
        for (std::string w; in >> w;)
            words += (words.empty() ? "" : " ") + w;
    }
    return words;
}
