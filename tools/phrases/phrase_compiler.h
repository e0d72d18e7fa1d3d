// The phrase compiler: Polish phrase sources in, the game's scrambled phrase files out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// One phrase of a source file, checked and laid out.
struct source_phrase {
    std::string file;    // the source file, as named on the command line
    int line = 0;        // its line there, from 1
    std::string text;    // the phrase as written, UTF-8
    std::string words;   // in the letter code, words parted by single spaces
    std::string board;   // laid out: byte j for board cell j + 1, no trailing spaces
    std::string dropped; // the punctuation left out, as written
};

// Turns written text into letter-code words parted by single spaces; returns why the
// board cannot show it, or an empty string. dropped collects the marks left out.
std::string encode_phrase(const std::string& text, std::string& words, std::string& dropped);

// Lays letter-code words out on the board rows; returns why they do not fit, or an
// empty string with board filled.
std::string lay_out_phrase(const std::string& words, std::string& board);

// The letter-code text c written back in upper-case Polish, UTF-8.
std::string code_to_text(const std::string& c);

// Reads, checks and lays out every phrase of one source file; each refusal is added to
// errors as "file:line: reason".
std::vector<source_phrase> read_phrase_source(const std::string& path,
                                              std::vector<std::string>& errors);

// Four lines showing a laid-out phrase as it stands on the board.
std::string preview_board(const std::string& board);

// Compiles the sources, source i into the phrase file of category i in out_dir (no
// file when out_dir is empty), printing a report to out, the previews too when
// preview is set, and refusals to err. Writes nothing unless every phrase is good.
// Returns the exit status: 0 done, 1 refused or failed.
int compile_phrases(const std::vector<std::string>& sources, const std::string& out_dir,
                    bool preview, std::ostream& out, std::ostream& err);
