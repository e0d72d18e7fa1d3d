// Reading and checking the scrambled phrase files, as the game's loader reads them.
#include "phrasebook/phrase_file.h"

#include <fstream>
#include <sstream>

#include "base/phrase_format.h"
#include "system/system.h"

// The loader picks the last line of a file three times as often as each inner line and
// never line 1, so each inner phrase is written this many times to even the odds.
constexpr int inner_repeats = 3;

// A carriage return before the line feed is not part of the line; no phrase character
// is ever stored as one.
static void drop_carriage_return(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// A read that failed short of the end: getline sets the bad bit when the file system
// refuses the read (a folder in the file's place, a disk error), and then the end of
// the file never comes.
bool count_line_reads(std::istream& in, int& count)
{
    count = 0;
    std::string line;
    for (;;) {
        std::getline(in, line);
        count++;
        if (in.bad())
            return false;
        if (in.eof())
            return true;
        if (in.fail())
            return false;
    }
}

int chosen_line_number(int count, int pick)
{
    if (count - 1 < 1)
        return 1;
    return pick + 1 < count - 1 ? pick + 1 : count - 1;
}

// Reads after the end give empty lines, so a file that ends before the chosen line
// (it shrank since it was counted) gives an empty one.
bool read_chosen_line(std::istream& in, int count, int pick, std::string& line,
                      int& line_number)
{
    line.clear();
    line_number = chosen_line_number(count, pick);
    if (count - 1 < 1)
        return true;
    for (int r = 1; r <= line_number; r++) {
        std::getline(in, line);
        if (in.bad())
            return false;
        if (in.eof() && r < line_number) {
            line.clear();
            break;
        }
    }
    drop_carriage_return(line);
    return true;
}

// Bytes above the space must each be a letter key's code byte: any other could never
// be uncovered, and the stage could never be won.
const char* phrase_fault(const std::string& phrase)
{
    int letters = 0;
    for (char c : phrase) {
        if (c == ' ')
            continue;
        if (key_of_code(c) == 0)
            return "a phrase holds a character that is no letter";
        letters++;
    }
    if (phrase.size() > static_cast<size_t>(board_cell_count))
        return "a phrase is longer than the board's 48 cells";
    if (letters == 0)
        return "a phrase file gives an empty phrase";
    return nullptr;
}

// What each stored byte stands for once unscrambled: a blank, a letter or neither.
enum stored_kind : unsigned char { stored_other, stored_blank, stored_letter };

// The kind of every stored byte, worked out once: checking a big file byte by byte
// against the letter code would be slow.
static const stored_kind* stored_kinds()
{
    static stored_kind kinds[256];
    static bool ready = false;
    if (!ready) {
        for (int b = 0; b < 256; b++) {
            const char c = unscramble_char(static_cast<char>(b));
            kinds[b] = c == ' ' ? stored_blank : key_of_code(c) ? stored_letter : stored_other;
        }
        ready = true;
    }
    return kinds;
}

// The fault of one stored line as the loader would find it once chosen, or null; the
// same verdict as phrase_fault on the unscrambled line.
static const char* stored_line_fault(const std::string& stored)
{
    const stored_kind* kinds = stored_kinds();
    int letters = 0;
    for (char b : stored) {
        const stored_kind kind = kinds[static_cast<unsigned char>(b)];
        if (kind == stored_other)
            return phrase_fault(std::string(1, unscramble_char(b)));
        letters += kind == stored_letter;
    }
    if (stored.size() > static_cast<size_t>(board_cell_count) || letters == 0)
        return phrase_fault(std::string(stored.size(), letters ? 'A' : ' '));
    return nullptr;
}

// Remembers line among the different phrases seen, until there are enough of them.
static void count_different(std::vector<std::string>& different, const std::string& line)
{
    if (different.size() >= static_cast<size_t>(phrases_counted_up_to))
        return;
    for (const std::string& seen : different)
        if (seen == line)
            return;
    different.push_back(line);
}

// Counts, then reads every line once: the lines the loader can choose are line 1 alone
// when the count is 2, and lines 2 to count - 1 otherwise; with a count below 2 the
// loader reads nothing and gets an empty phrase.
phrase_file_verdict check_phrase_stream(std::istream& in)
{
    phrase_file_verdict verdict;
    int count = 0;
    if (!count_line_reads(in, count)) {
        verdict.fault = "cannot read the phrase file";
        return verdict;
    }
    if (count - 1 < 1) {
        verdict.fault = phrase_fault("");
        verdict.line = 1;
        return verdict;
    }
    in.clear();
    in.seekg(0);
    const int first = count - 1 == 1 ? 1 : 2;
    std::vector<std::string> different;
    std::string line;
    for (int r = 1; r <= count - 1; r++) {
        std::getline(in, line);
        if (in.bad() || (in.fail() && !in.eof())) {
            verdict.fault = "cannot read the phrase file";
            return verdict;
        }
        if (r < first)
            continue;
        drop_carriage_return(line);
        if (const char* fault = stored_line_fault(line)) {
            verdict.fault = fault;
            verdict.line = r;
            return verdict;
        }
        count_different(different, line);
    }
    verdict.phrases = static_cast<int>(different.size());
    return verdict;
}

phrase_file_verdict check_phrase_bytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    return check_phrase_stream(in);
}

phrase_file_verdict check_phrase_file(const std::string& path)
{
    std::ifstream in(system_path(path), std::ios::binary);
    if (!in) {
        phrase_file_verdict verdict;
        verdict.fault = "cannot read the phrase file";
        return verdict;
    }
    return check_phrase_stream(in);
}

// One phrase line as stored: every byte scrambled, then the line feed.
static std::string stored_line(const std::string& board)
{
    std::string line;
    for (char c : board)
        line += scramble_char(c);
    return line + '\n';
}

// Line 1 is never picked; it carries the last phrase so that no line is a dummy. Then
// each phrase but the last three times, and the last once at the end, where the loader
// gives it three chances: every phrase is equally likely.
std::string phrase_file_text(const std::vector<std::string>& boards)
{
    if (boards.size() == 1)
        return stored_line(boards[0]);
    std::string text = stored_line(boards.back());
    for (size_t i = 0; i + 1 < boards.size(); i++)
        for (int r = 0; r < inner_repeats; r++)
            text += stored_line(boards[i]);
    return text + stored_line(boards.back());
}
