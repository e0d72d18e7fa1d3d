// Phrase lists as people write them: UTF-8 text, a heading line per category, one
// phrase a line. Reading and checking them is shared by the phrase compiler, which
// turns the game's own lists into phrase files, and by the game, which plays a list of
// the player's own. Nothing here draws or exits.
//
// The form of a list:
//   # a note, for whoever edits the list
//   [Miejsce]
//   Kasprowy Wierch
//   Zamek w Malborku
//   [Cytat]
//   Być albo nie być
// A heading names one of the eight categories as the game shows it, in square brackets;
// case and the marks of Polish letters do not matter ("[POSTAC]" is "Postać"). Blank
// lines and lines starting with '#' are left out; phrases are spelt as usual, and
// punctuation is left off the board.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "phrasebook/phrase_layout.h"

// One refused line of a list: the file, its line (0 for the file as a whole), and why.
struct phrase_refusal {
    std::string file;
    int line = 0;
    phrase_reason reason;
};

// One phrase of a list, checked and laid out.
struct listed_phrase {
    std::string file;     // the list it comes from, as named to the reader
    int line = 0;         // its line there, from 1
    int category = 0;     // its category, 0..7, from the heading above it
    std::string text;     // the phrase as written, UTF-8
    std::string words;    // in the letter code, words parted by single spaces
    std::string board;    // laid out: byte j for board cell j + 1, no trailing spaces
    std::vector<std::string> dropped;  // the punctuation marks left out, as written
};

// Everything read from one or more lists: the good phrases in the order read, and every
// refusal. A list is good when it has no refusal.
struct phrase_list {
    std::vector<listed_phrase> phrases;
    std::vector<phrase_refusal> refusals;
};

// Reads the text of one list, named name in refusals, into list: headings, notes and
// phrases, each phrase checked and laid out. Takes any bytes.
void read_phrase_text(const std::string& name, const std::string& text, phrase_list& list);

// Reads one or more list files and refuses, besides what each file holds, a phrase that
// repeats or nearly repeats an earlier one and a set of lists with no phrase at all.
phrase_list read_phrase_lists(const std::vector<std::string>& paths);

// The same checks over the text of one list given as bytes: the verdict on a list a
// player could hand the game.
phrase_list check_phrase_text(const std::string& name, const std::string& text);

// Refuses every phrase of list whose words repeat an earlier phrase's, or nearly do.
void find_repeats(phrase_list& list);

// A phrase once refused from the lists, kept with why so that it does not come back.
struct refused_phrase {
    std::string file;     // the list of refused phrases, as named to the reader
    int line = 0;         // its line there
    int category = 0;     // the category it was refused in
    std::string text;     // the phrase as written
    std::string words;    // in the letter code
    std::string why;      // the reason it was refused
    std::string instead;  // the letter code of the form to use instead; empty for none
};

// Reads a list of refused phrases: headings as in a phrase list, then a line a phrase,
// "phrase | why | the form to use instead", the last part optional. Its own faulty
// lines join the refusals of list.
std::vector<refused_phrase> read_refused_phrases(const std::string& path, phrase_list& list);

// Refuses every phrase of list that repeats a refused phrase or nearly does, unless it
// is the form to use instead of that one.
void find_refused(phrase_list& list, const std::vector<refused_phrase>& refused);

// A refusal as two lines, "file:line: " and the reason in Polish, then in English.
std::string refusal_text(const phrase_refusal& refusal);

// Every phrase of list as it will stand on the board, category by category.
void print_layouts(const phrase_list& list, std::ostream& out);
