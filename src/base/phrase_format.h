// The phrase files: what the phrase compiler writes and the game's phrase loader reads.
//
// Each category has its file "hh<category>.txt" under media/h. A line is one phrase
// already laid out for the board: byte j goes to board cell j + 1, a space leaves its
// cell empty, and every byte is stored scrambled as (character - phrase_offset) mod 256.
#pragma once

#include "base/letters.h"

// Number of phrase categories, and so of phrase files.
constexpr int category_count = 8;

// The name of each category as the game shows it above the board, UTF-8.
constexpr const char* category_labels[category_count] = {
    "Powiedzenie", "Przysłowie", "Miejsce", "Osoba", "Postać", "Tytuł", "Rzecz", "Cytat",
};

// The phrase file of category c is phrase_file_stem + c + phrase_file_suffix.
constexpr const char* phrase_file_stem = "hh";
constexpr const char* phrase_file_suffix = ".txt";

// The board rows, top to bottom, and their cells; the first and the last row are two
// cells shorter because the board's corners hold no cells.
constexpr int board_rows = 4;
constexpr int board_row_cells[board_rows] = {11, 13, 13, 11};
constexpr int board_cell_count = 48;

// The scrambling offset. Every character a phrase can hold (a space and the 32 code
// bytes, all between 32 and 122) is stored between 128 and 218, clear of NUL, LF, CR,
// the DOS end-of-file byte 26 and 255, so reading a line as text cannot split or
// shorten it; and the stored bytes spell nothing, so a glance at a file spoils no
// phrase.
constexpr unsigned char phrase_offset = 160;

// The byte stored in a phrase file for phrase character c.
constexpr char scramble_char(char c)
{
    return static_cast<char>(static_cast<unsigned char>(c) - phrase_offset);
}

// The phrase character that stored byte b stands for.
constexpr char unscramble_char(char b)
{
    return static_cast<char>(static_cast<unsigned char>(b) + phrase_offset);
}

// The first cell (0-based) of board row r.
constexpr int board_row_start(int r)
{
    int start = 0;
    for (int i = 0; i < r; i++)
        start += board_row_cells[i];
    return start;
}

// 1 when stored byte b could be taken for a line end, a string end or a file end.
constexpr int unsafe_stored_byte(char b)
{
    const unsigned char u = static_cast<unsigned char>(b);
    return u == 0 || u == '\n' || u == '\r' || u == 26 || u == 255;
}

// 1 when no phrase character is stored as a byte that a text reader would misread.
constexpr int phrase_offset_is_safe()
{
    if (unsafe_stored_byte(scramble_char(' ')))
        return 0;
    for (int i = 0; i < letter_count; i++)
        if (unsafe_stored_byte(scramble_char(key_alphabet[i])))
            return 0;
    return 1;
}

static_assert(phrase_offset_is_safe(), "a phrase character would be stored as a line or file end");
static_assert(board_row_start(board_rows) == board_cell_count, "the rows must cover the board");
