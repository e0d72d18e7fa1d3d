// The phrase compiler: reads the Polish phrase sources, lays each phrase out on the
// board and writes the scrambled phrase files the game draws its puzzles from.
#include "phrase_compiler.h"

#include "phrasebook/phrase_file.h"
#include "phrasebook/phrase_format.h"
#include "shell/letters.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// Punctuation the board has no tile for: left out without a trace.
static const char* const silent_marks[] = {
    ",", ".", "!", "?", ":", ";", "\"", "'", "„", "”", "“", "‘", "’", "«", "»", "(", ")", "…",
};

// Hyphens and dashes: left out, but they part words, so "Bielsko-Biała" is two words.
static const char* const parting_marks[] = {"-", "‐", "–", "—"};

// The longest row of the board.
constexpr int widest_row = 13;

// Length of the UTF-8 character that starts with byte c; 0 when none can start with it.
static int utf8_length(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// The letter code of one written character, either case, or 0 when it is no Polish letter.
static char code_of_letter(const std::string& ch)
{
    for (int k = 1; k <= letter_count; k++)
        if (ch == letter_names[k] || ch == letter_names_lower[k])
            return key_alphabet[k - 1];
    return 0;
}

// 1 when ch is one of the n marks of list.
template <int n>
static int is_one_of(const std::string& ch, const char* const (&list)[n])
{
    for (const char* mark : list)
        if (ch == mark)
            return 1;
    return 0;
}

// Why one written character that is neither a letter nor punctuation cannot be shown.
static std::string refusal_of_char(const std::string& ch)
{
    if (ch.size() == 1 && std::strchr("QVXqvx", ch[0]))
        return std::string("letter ") + char(std::toupper(ch[0])) +
               " is not in the Polish alphabet";
    if (ch.size() == 1 && std::isdigit(static_cast<unsigned char>(ch[0])))
        return "digit " + ch + ": the board has no digits";
    return "no tile for \"" + ch + "\"";
}

// Turns written text into letter-code words, or says which character stops it.
std::string encode_phrase(const std::string& text, std::string& words, std::string& dropped)
{
    words.clear();
    dropped.clear();
    int parted = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = utf8_length(static_cast<unsigned char>(text[i]));
        if (n == 0 || i + n > text.size())
            return "not valid UTF-8";
        for (int j = 1; j < n; j++)
            if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80)
                return "not valid UTF-8";
        const std::string ch = text.substr(i, n);
        i += n;
        if (const char code = code_of_letter(ch)) {
            if (parted && !words.empty())
                words += ' ';
            parted = 0;
            words += code;
        } else if (ch == " " || ch == "\t") {
            parted = 1;
        } else if (is_one_of(ch, parting_marks)) {
            dropped += ch;
            parted = 1;
        } else if (is_one_of(ch, silent_marks)) {
            dropped += ch;
        } else {
            return refusal_of_char(ch);
        }
    }
    if (words.empty())
        return "no letters";
    return "";
}

// The words of a letter-code phrase, which parts them by single spaces.
static std::vector<std::string> split_words(const std::string& words)
{
    std::vector<std::string> list;
    std::istringstream in(words);
    for (std::string w; in >> w;)
        list.push_back(w);
    return list;
}

// How good a layout looks; smaller is better, compared field by field.
struct layout_cost {
    int orphans;   // rows but the last ending in a one-letter word ("w", "i", "z"),
                   // which Polish typesetting never leaves at a line end
    int widest;    // the longest row
    int squares;   // the sum of the squared row lengths: evens the rows out
    int first_row; // higher on the board comes first
    bool operator<(const layout_cost& o) const
    {
        if (orphans != o.orphans)
            return orphans < o.orphans;
        if (widest != o.widest)
            return widest < o.widest;
        if (squares != o.squares)
            return squares < o.squares;
        return first_row < o.first_row;
    }
};

// The search for the best split of words over rows first_row.. with row widths caps.
struct layout_search {
    const std::vector<std::string>* words;
    const int* caps;
    int first_row;
    int rows;
    std::vector<int> ends;      // ends[i]: one past the last word of row i
    std::vector<int> best_ends; // the best split found so far
    layout_cost best_cost{};
    int found = 0;
};

// Letters and spaces of words[from..to) set on one row.
static int row_length(const std::vector<std::string>& words, int from, int to)
{
    int length = -1;
    for (int i = from; i < to; i++)
        length += int(words[i].size()) + 1;
    return length;
}

// Scores the finished split in s and keeps it when it beats the best one so far.
static void score_split(layout_search& s)
{
    layout_cost cost{0, 0, 0, s.first_row};
    int from = 0;
    for (int i = 0; i < s.rows; i++) {
        const int length = row_length(*s.words, from, s.ends[i]);
        cost.widest = std::max(cost.widest, length);
        cost.squares += length * length;
        if (i < s.rows - 1 && (*s.words)[s.ends[i] - 1].size() == 1)
            cost.orphans++;
        from = s.ends[i];
    }
    if (!s.found || cost < s.best_cost) {
        s.best_cost = cost;
        s.best_ends = s.ends;
        s.found = 1;
    }
}

// Tries every split of the words from word `from` over rows row.. of the search.
static void search_splits(layout_search& s, int row, int from)
{
    const int count = int(s.words->size());
    if (row == s.rows - 1) {
        if (row_length(*s.words, from, count) <= s.caps[s.first_row + row]) {
            s.ends[row] = count;
            score_split(s);
        }
        return;
    }
    // Leave at least one word for each row still to come.
    for (int to = from + 1; to <= count - (s.rows - 1 - row); to++) {
        if (row_length(*s.words, from, to) > s.caps[s.first_row + row])
            break;
        s.ends[row] = to;
        search_splits(s, row + 1, to);
    }
}

// The rows a phrase of n rows may stand on, as first rows: one or two rows sit in the
// middle of the board, three rows start at the top or at the second row.
static std::vector<int> first_rows_for(int n)
{
    if (n == 1 || n == 2)
        return {1};
    if (n == 3)
        return {0, 1};
    return {0};
}

// Finds the best split of the words over the fewest rows of widths caps; 0 when none fits.
static int find_layout(const std::vector<std::string>& words, const int* caps,
                       layout_search& best)
{
    for (int n = 1; n <= board_rows; n++) {
        best = layout_search{};
        for (int first : first_rows_for(n)) {
            layout_search s{&words, caps, first, n, std::vector<int>(n), {}, {}, 0};
            search_splits(s, 0, 0);
            if (s.found && (!best.found || s.best_cost < best.best_cost))
                best = s;
        }
        if (best.found)
            return 1;
    }
    return 0;
}

// The board line of words split as found: each row centred, trailing blanks cut.
static std::string board_of_layout(const std::vector<std::string>& words,
                                   const layout_search& layout)
{
    std::string cells(board_cell_count, ' ');
    int from = 0;
    for (int i = 0; i < layout.rows; i++) {
        const int r = layout.first_row + i;
        std::string row;
        for (int w = from; w < layout.best_ends[i]; w++)
            row += (w > from ? " " : "") + words[w];
        // An odd spare cell goes to the right in every row; the short rows are set one
        // column in, so rows of equal length line up whatever their width.
        const int start = board_row_start(r) + (board_row_cells[r] - int(row.size())) / 2;
        cells.replace(start, row.size(), row);
        from = layout.best_ends[i];
    }
    return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

// Lays the words out on the fewest rows that hold them, as evenly as they go.
std::string lay_out_phrase(const std::string& words, std::string& board)
{
    const std::vector<std::string> list = split_words(words);
    for (const std::string& w : list)
        if (int(w.size()) > widest_row)
            return "word " + code_to_text(w) + " has " + std::to_string(w.size()) +
                   " letters; no row holds more than " + std::to_string(widest_row);
    layout_search layout;
    if (find_layout(list, board_row_cells, layout)) {
        board = board_of_layout(list, layout);
        return "";
    }
    // Tell a long word kept out of the short rows from a phrase that is simply too long:
    // would the phrase fit if the top and bottom rows were as wide as the middle ones?
    const int wide_rows[board_rows] = {widest_row, widest_row, widest_row, widest_row};
    if (find_layout(list, wide_rows, layout))
        for (const std::string& w : list)
            if (int(w.size()) > board_row_cells[0])
                return "word " + code_to_text(w) + " has " + std::to_string(w.size()) +
                       " letters, too long for the top or bottom row it would need";
    return "needs more than the board's four rows";
}

// Writes letter-code text back in Polish letters, for messages and the preview.
std::string code_to_text(const std::string& c)
{
    std::string text;
    for (char b : c) {
        const int k = key_of_code(b);
        text += k ? letter_names[k] : " ";
    }
    return text;
}

// The line without the ends a text file may give it: CR, blanks, a UTF-8 byte order mark.
static std::string trimmed(std::string line)
{
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Reads one source file line by line, keeping the good phrases and naming the bad ones.
std::vector<source_phrase> read_phrase_source(const std::string& path,
                                              std::vector<std::string>& errors)
{
    std::vector<source_phrase> phrases;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return phrases;
    }
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        number++;
        source_phrase p;
        p.file = path;
        p.line = number;
        p.text = trimmed(raw);
        // Blank lines and lines starting with '#' are notes for whoever edits the list.
        if (p.text.empty() || p.text[0] == '#')
            continue;
        std::string reason = encode_phrase(p.text, p.words, p.dropped);
        if (reason.empty())
            reason = lay_out_phrase(p.words, p.board);
        if (!reason.empty()) {
            errors.push_back(path + ":" + std::to_string(number) + ": " + reason);
            continue;
        }
        phrases.push_back(p);
    }
    return phrases;
}

// Draws the board in text: a dot for an empty cell, blanks for the missing corners.
std::string preview_board(const std::string& board)
{
    std::string text;
    for (int r = 0; r < board_rows; r++) {
        const int corner = board_row_cells[r] < widest_row;
        text += corner ? "|   " : "| ";
        for (int c = 0; c < board_row_cells[r]; c++) {
            const size_t cell = board_row_start(r) + c;
            const char b = cell < board.size() ? board[cell] : ' ';
            text += b == ' ' ? "·" : code_to_text(std::string(1, b));
            text += ' ';
        }
        text += corner ? "  |\n" : "|\n";
    }
    return text;
}

// The punctuation left out of a file's phrases, each mark with its count.
static std::string dropped_summary(const std::vector<source_phrase>& phrases)
{
    std::map<std::string, int> counts;
    for (const source_phrase& p : phrases)
        for (size_t i = 0; i < p.dropped.size();) {
            const int n = utf8_length(static_cast<unsigned char>(p.dropped[i]));
            counts[p.dropped.substr(i, n)]++;
            i += n;
        }
    std::string text;
    for (const auto& [mark, count] : counts)
        text += " " + mark + " ×" + std::to_string(count) +
                (is_one_of(mark, parting_marks) ? " (as a word break)" : "");
    return text.empty() ? " nothing" : text;
}

// Adds a refusal for every phrase whose words already came earlier, in any file.
static void find_duplicates(const std::vector<std::vector<source_phrase>>& files,
                            std::vector<std::string>& errors)
{
    std::map<std::string, const source_phrase*> seen;
    for (const auto& file : files)
        for (const source_phrase& p : file) {
            const auto [it, fresh] = seen.emplace(p.words, &p);
            if (!fresh)
                errors.push_back(p.file + ":" + std::to_string(p.line) + ": duplicate of " +
                                 it->second->file + ":" + std::to_string(it->second->line));
        }
}

// Writes the phrase file of category c; returns 0 when it cannot.
static int write_phrase_file(const std::string& out_dir, int c,
                             const std::vector<source_phrase>& phrases)
{
    std::vector<std::string> boards;
    for (const source_phrase& p : phrases)
        boards.push_back(p.board);
    const std::string path =
        out_dir + "/" + phrase_file_stem + std::to_string(c) + phrase_file_suffix;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << phrase_file_text(boards);
    return out.good();
}

// Checks every source before writing any file, so a bad phrase never ships half a set.
int compile_phrases(const std::vector<std::string>& sources, const std::string& out_dir,
                    bool preview, std::ostream& out, std::ostream& err)
{
    if (int(sources.size()) > category_count) {
        err << "at most " << category_count << " sources, one per category\n";
        return 1;
    }
    std::vector<std::string> errors;
    std::vector<std::vector<source_phrase>> files;
    for (const std::string& path : sources)
        files.push_back(read_phrase_source(path, errors));
    find_duplicates(files, errors);
    for (size_t c = 0; c < files.size() && errors.empty(); c++)
        if (files[c].empty())
            errors.push_back(sources[c] + ": no phrases");
    if (!errors.empty()) {
        for (const std::string& e : errors)
            err << e << "\n";
        err << errors.size() << " refused; no phrase file written\n";
        return 1;
    }
    int total = 0;
    for (size_t c = 0; c < files.size(); c++) {
        total += int(files[c].size());
        out << sources[c] << ": " << files[c].size() << " phrases for " << phrase_file_stem
            << c << phrase_file_suffix << "; dropped" << dropped_summary(files[c]) << "\n";
        if (preview)
            for (const source_phrase& p : files[c])
                out << "\n" << p.file << ":" << p.line << "  " << p.text << "\n"
                    << preview_board(p.board);
        if (preview)
            out << "\n";
    }
    out << total << " phrases in all\n";
    for (size_t c = 0; c < files.size() && !out_dir.empty(); c++)
        if (!write_phrase_file(out_dir, int(c), files[c])) {
            err << out_dir << ": cannot write " << phrase_file_stem << c << phrase_file_suffix
                << "\n";
            return 1;
        }
    return 0;
}
