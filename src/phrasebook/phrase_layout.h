// Written phrases on the board, shared by the game and the phrase compiler: turning a
// phrase as people write it into the letter code, and laying it out on the board's
// rows, words never split, each row centred. Nothing here draws or exits.
#pragma once

#include <string>
#include <vector>

// Why a phrase or a list is refused, in both languages of the game's messages.
struct phrase_reason {
    std::string pl;  // in Polish
    std::string en;  // in English
};

// The refusal of text that is not UTF-8: a list saved in Windows-1250, say, which is
// to be saved again as UTF-8.
inline const char* const not_utf8_pl = "to nie jest tekst UTF-8; plik trzeba zapisać jako UTF-8";
inline const char* const not_utf8_en = "not UTF-8 text; the file must be saved as UTF-8";

// Turns written text into letter-code words parted by single spaces; an empty reason
// when it can be shown, else why not. dropped collects the marks left out.
phrase_reason encode_phrase(const std::string& text, std::string& words,
                            std::vector<std::string>& dropped);

// 1 when a punctuation mark left off the board parts words, as a hyphen does.
int parts_words(const std::string& mark);

// The words of a letter-code phrase, which parts them by single spaces.
std::vector<std::string> split_words(const std::string& words);

// Lays letter-code words out on the board rows, never splitting a word, each row
// centred; an empty reason with board filled, or why they do not fit.
phrase_reason lay_out_phrase(const std::string& words, std::string& board);

// The letter-code text c written back in upper-case Polish, UTF-8.
std::string code_to_text(const std::string& c);

// Four lines showing a laid-out phrase as it stands on the board.
std::string preview_board(const std::string& board);
