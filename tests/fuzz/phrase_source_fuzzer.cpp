// Fuzzing the phrase compiler's reading of its UTF-8 sources. Whatever bytes a source
// holds, the compiler must not crash or hang, must name every refused line, and every
// phrase it keeps must stand on the board as its words, in the letter code only, and
// come back unchanged through the scrambled file the game reads.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "phrase_compiler.h"
#include "puzzle/phrase_format.h"

namespace {

// Stops the run with the broken promise; libFuzzer keeps the input that did it.
void require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "phrase compiler broke its promise: %s\n", promise);
    std::abort();
}

// The source file: an in-memory file, rewritten for every input, read by its path.
const std::string& source_path(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("phrase-source", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    require(fd >= 0, "an in-memory file can be made");
    require(ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
            "the source can be written");
    return path;
}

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

// A kept phrase: its board holds only blanks and letters, fits, ends in a letter and
// shows exactly its words in order.
void check_phrase(const source_phrase& p)
{
    require(!p.board.empty() && p.board.size() <= static_cast<size_t>(board_cell_count),
            "a board fits the 48 cells");
    require(p.board.back() != ' ', "a board has no trailing blanks");
    for (char c : p.board)
        require(c == ' ' || key_of_code(c) != 0, "a board holds only blanks and letters");
    require(words_on_board(p.board) == p.words, "the board shows the phrase's words in order");
}

// The phrase file of some phrases (the compiler writes none without): every line ends
// in a line feed, holds no byte a text reader would take for a line or file end, and
// unscrambles to one of the boards.
void check_phrase_file(const std::vector<std::string>& boards)
{
    if (boards.empty())
        return;
    const std::string text = phrase_file_text(boards);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string board;
        for (char b : line) {
            require(!unsafe_stored_byte(b), "no stored byte reads as a line or file end");
            board += unscramble_char(b);
        }
        bool known = false;
        for (const std::string& b : boards)
            known = known || b == board;
        require(known, "every line unscrambles to a phrase of the source");
    }
    require(!text.empty() && text.back() == '\n', "the last line ends with a line feed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = source_path(data, size);
    std::vector<std::string> errors;
    const std::vector<source_phrase> phrases = read_phrase_source(path, errors);
    for (const std::string& e : errors)
        require(e.compare(0, path.size() + 1, path + ":") == 0, "a refusal names the source");
    std::vector<std::string> boards;
    std::set<std::string> words;
    for (const source_phrase& p : phrases) {
        check_phrase(p);
        boards.push_back(p.board);
        words.insert(p.words);
    }
    check_phrase_file(boards);
    // The whole compiler over the source, refusals and report included, writing nothing.
    std::ostringstream out, err;
    const int status = compile_phrases({path}, "", false, out, err);
    const bool good = errors.empty() && !phrases.empty() && words.size() == phrases.size();
    require(status == (good ? 0 : 1), "the compiler succeeds exactly when every phrase is good");
    return 0;
}
