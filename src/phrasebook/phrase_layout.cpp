// Written phrases on the board: the letters and marks of a phrase, its rows.
#include "phrasebook/phrase_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "base/letter_text.h"
#include "base/phrase_format.h"

// Punctuation the board has no tile for: left out without a trace.
static const char* const silent_marks[] = {
    ",", ".", "!", "?", ":", ";", "\"", "'", "„", "”", "“", "‘", "’", "«", "»", "(", ")", "…",
};

// Hyphens and dashes: left out, but they part words, so "Bielsko-Biała" is two words.
static const char* const parting_marks[] = {"-", "‐", "–", "—"};

// The longest row of the board.
constexpr int widest_row = 13;

// A reason given in both languages.
static phrase_reason reason(const std::string& pl, const std::string& en)
{
    return phrase_reason{pl, en};
}

// The letter code of one written character, either case, or 0 when it is no Polish letter.
static char code_of_letter(const std::string& ch)
{
    const int k = key_of_code_point(code_point_of(ch));
    return k ? key_alphabet[k - 1] : 0;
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

// A character as a message shows it: control characters by their number, so that a
// stray byte in a list cannot upset the terminal that shows the refusal.
static std::string shown_char(const std::string& ch)
{
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    if (ch.size() > 1 || (c >= 0x20 && c != 0x7F))
        return "\"" + ch + "\"";
    char number[8];
    std::snprintf(number, sizeof number, "U+%04X", c);
    return number;
}

int parts_words(const std::string& mark)
{
    return is_one_of(mark, parting_marks);
}

// Why one written character that is neither a letter nor punctuation cannot be shown.
static phrase_reason refusal_of_char(const std::string& ch)
{
    if (ch.size() == 1 && std::strchr("QVXqvx", ch[0])) {
        const std::string letter(1, char(std::toupper(ch[0])));
        return reason("litery " + letter + " nie ma w polskim alfabecie",
                      "letter " + letter + " is not in the Polish alphabet");
    }
    if (ch.size() == 1 && std::isdigit(static_cast<unsigned char>(ch[0])))
        return reason("cyfra " + ch + ": na tablicy nie ma cyfr",
                      "digit " + ch + ": the board has no digits");
    return reason("na tablicy nie ma znaku " + shown_char(ch), "no tile for " + shown_char(ch));
}

// Turns written text into letter-code words, or says which character stops it.
phrase_reason encode_phrase(const std::string& text, std::string& words,
                            std::vector<std::string>& dropped)
{
    words.clear();
    dropped.clear();
    int parted = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = utf8_length(text, i);
        if (n == 0)
            return reason(not_utf8_pl, not_utf8_en);
        const std::string ch = text.substr(i, n);
        i += n;
        if (const char code = code_of_letter(ch)) {
            if (parted && !words.empty())
                words += ' ';
            parted = 0;
            words += code;
        } else if (ch == " " || ch == "\t") {
            parted = 1;
        } else if (parts_words(ch)) {
            dropped.push_back(ch);
            parted = 1;
        } else if (is_one_of(ch, silent_marks)) {
            dropped.push_back(ch);
        } else {
            return refusal_of_char(ch);
        }
    }
    if (words.empty())
        return reason("brak liter", "no letters");
    return {};
}

std::vector<std::string> split_words(const std::string& words)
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

// "word X has n letters" with the rest of a reason, in both languages.
static phrase_reason long_word(const std::string& w, const std::string& pl, const std::string& en)
{
    const std::string n = std::to_string(w.size());
    return reason("słowo " + code_to_text(w) + " ma " + n + " liter" + pl,
                  "word " + code_to_text(w) + " has " + n + " letters" + en);
}

// Lays the words out on the fewest rows that hold them, as evenly as they go.
phrase_reason lay_out_phrase(const std::string& words, std::string& board)
{
    const std::vector<std::string> list = split_words(words);
    for (const std::string& w : list)
        if (int(w.size()) > widest_row)
            return long_word(w, "; żaden rząd nie mieści więcej niż 13",
                             "; no row holds more than 13");
    layout_search layout;
    if (find_layout(list, board_row_cells, layout)) {
        board = board_of_layout(list, layout);
        return {};
    }
    // Tell a long word kept out of the short rows from a phrase that is simply too long:
    // would the phrase fit if the top and bottom rows were as wide as the middle ones?
    const int wide_rows[board_rows] = {widest_row, widest_row, widest_row, widest_row};
    if (find_layout(list, wide_rows, layout))
        for (const std::string& w : list)
            if (int(w.size()) > board_row_cells[0])
                return long_word(w, ", za długie na górny lub dolny rząd, którego hasło potrzebuje",
                                 ", too long for the top or bottom row it would need");
    return reason("nie mieści się w czterech rzędach tablicy",
                  "needs more than the board's four rows");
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

