// The table of trudny's decisions recorded from whole computer games: each line a board
// as the table view showed it and what trudny did there. The brain test checks that it
// still decides each the same way; the benchmark times the decisions.
//
// A line: turn money solve used rows decision, parted by single spaces.
//   turn      c (a consonant is owed), f (free: vowel, spin or solve), s (solving)
//   money     the player's money in the stage
//   solve     1 when the solve button is offered, else 0
//   used      the used keys in the letter code, or - for none
//   rows      the board's four rows parted by |, each from its first cell: . no tile,
//             _ a hidden letter, else the letter shown, in the letter code; a row ends
//             at its last tile
//   decision  the letter chosen in the letter code, ! to solve, @ to spin
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brain/brain.h"

struct recorded_board {
    std::string line;  // as written in the table
    table_view view;
    action_kind kind = action_none;
    int key = 0;  // the letter chosen, for action_letter
};

// Reads the table at path; false when a line does not parse.
inline bool read_decision_table(const std::string& path, std::vector<recorded_board>& boards)
{
    static const int row_first[5] = {1, 12, 25, 38, 49};
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string turn, used, rows, decision;
        recorded_board board;
        table_view& view = board.view;
        if (!(fields >> turn >> view.money[0] >> view.solve_offered >> used >> rows >> decision))
            return false;
        board.line = line;
        view.turn = turn == "c" ? turn_consonant : turn == "f" ? turn_free : turn_solving;
        for (int k = 1; k <= view_cells; k++)
            view.cell_row[k] = k < 12 ? 0 : k < 25 ? 1 : k < 38 ? 2 : 3;
        for (int k = 1; k <= letter_count && used != "-"; k++)
            view.letter_used[k] = used.find(key_alphabet[k - 1]) != std::string::npos;
        int row = 0, cell = 1;
        for (char c : rows) {
            if (c == '|') {
                if (++row > 3)
                    return false;
                cell = row_first[row];
                continue;
            }
            if (cell >= row_first[row + 1])
                return false;
            view.cell_kind[cell] = c == '.' ? 0 : c == '_' ? 1 : 2;
            view.cell_letter[cell] = view.cell_kind[cell] == 2 ? key_of_code(c) : 0;
            if (view.cell_kind[cell] == 2 && view.cell_letter[cell] == 0)
                return false;
            cell++;
        }
        for (int j = 0; j < wheel_field_count; j++)
            view.fields_ahead[j] = 100;
        board.kind = decision == "!" ? action_solve : decision == "@" ? action_spin : action_letter;
        board.key = board.kind == action_letter ? key_of_code(decision[0]) : 0;
        if (board.kind == action_letter && board.key == 0)
            return false;
        boards.push_back(board);
    }
    return true;
}
