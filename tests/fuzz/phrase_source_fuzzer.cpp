// Fuzzing the phrase compiler's reading of its UTF-8 sources (the phrase book's lists).
// Whatever bytes a list holds, reading it must not crash or hang, every refusal must
// name the list and a line of it, and every phrase kept must stand on the board as its
// words, in the letter code only, and make a phrase file that the game's loader takes.
#include <cstdint>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"
#include "promise.h"
#include "phrasebook/phrase_list.h"

namespace {

// The words of a laid-out board read row by row, parted by single spaces.
std::string words_on_board(const std::string& board)
{
    std::string row_words;
    for (int r = 0; r < board_rows; r++) {
        const size_t start = board_row_start(r);
        std::istringstream row(start < board.size() ? board.substr(start, board_row_cells[r]) : "");
        for (std::string word; row >> word;)
            row_words += (row_words.empty() ? "" : " ") + word;
    }
    return row_words;
}

// A kept phrase: a category, a line of the list, and a board that holds only blanks and
// letters, fits, ends in a letter and shows exactly the phrase's words in order.
void check_phrase(const listed_phrase& p, int lines)
{
    require(p.category >= 0 && p.category < category_count, "a phrase has a category");
    require(p.line >= 1 && p.line <= lines, "a phrase names its line");
    require(!p.board.empty() && p.board.size() <= static_cast<size_t>(board_cell_count),
            "a board fits the 48 cells");
    require(p.board.back() != ' ', "a board has no trailing blanks");
    for (char c : p.board)
        require(c == ' ' || key_of_code(c) != 0, "a board holds only blanks and letters");
    require(words_on_board(p.board) == p.words, "the board shows the phrase's words in order");
}

// The phrase file of one category's boards: the loader's own check takes every line
// it can draw, and finds as many different phrases as the category has (up to its count).
void check_phrase_file(const std::vector<std::string>& boards)
{
    const phrase_file_verdict verdict = check_phrase_bytes(phrase_file_text(boards));
    require(verdict.fault.empty(), "the loader takes the file the compiler writes");
    const std::set<std::string> different(boards.begin(), boards.end());
    const int expected = std::min<int>(different.size(), phrases_counted_up_to);
    require(verdict.phrases == expected, "the loader can draw every phrase of the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    const phrase_list list = check_phrase_text("list.txt", text);
    require(!list.phrases.empty() || !list.refusals.empty(), "an empty list is refused");
    for (const phrase_refusal& r : list.refusals) {
        require(r.file == "list.txt" && r.line >= 0 && r.line <= lines, "a refusal names its line");
        require(!r.reason.pl.empty() && !r.reason.en.empty(), "a refusal says why in both languages");
        const std::string message = refusal_text(r);
        require(message.compare(0, 9, "list.txt:") == 0, "a refusal's message names the list");
    }
    std::vector<std::string> boards[category_count];
    std::set<std::string> words;
    for (const listed_phrase& p : list.phrases) {
        check_phrase(p, lines);
        require(words.insert(p.words).second, "no phrase kept twice");
        boards[p.category].push_back(p.board);
    }
    for (const std::vector<std::string>& category : boards)
        if (!category.empty())
            check_phrase_file(category);
    std::ostringstream layouts;
    print_layouts(list, layouts);
    return 0;
}
