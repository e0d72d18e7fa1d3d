// Phrase files and the setting up of a stage's puzzle.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"
#include "phrasebook/phrase_list.h"
#include "puzzle/puzzle.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/watch.h"
#include "shell/state.h"
#include "system/system.h"

// The labels are assigned afresh at every load; entry 8 stays empty.
static void assign_category_names()
{
    for (int c = 0; c < category_count; c++)
        category_names[c] = category_labels[c];
}

// The phrase file of category c, e.g. media/h/hh4.txt.
static std::string phrase_file_path(int c)
{
    std::string name = std::string("h/") + phrase_file_stem + std::to_string(c) + phrase_file_suffix;
    return media_path(name.c_str());
}

// The loader's first pass. A read that fails before the end (a folder in the file's
// place, a disk error) stops the game with the file's name instead of counting forever.
static int count_phrase_lines(const std::string& path)
{
    std::ifstream file(system_path(path), std::ios::binary);
    int count = 0;
    if (!file || !count_line_reads(file, count))
        platform_fail("cannot read the phrase file", path.c_str());
    return count;
}

// The loader's second pass: the chosen line, still scrambled, and its number.
static std::string read_phrase_line(const std::string& path, int count, int pick, int* line_number)
{
    std::ifstream file(system_path(path), std::ios::binary);
    std::string line;
    if (!file || !read_chosen_line(file, count, pick, line, *line_number))
        platform_fail("cannot read the phrase file", path.c_str());
    return line;
}

// Stops the game naming the file and the line that holds the fault.
[[noreturn]] static void fail_on_line(const char* fault, const std::string& path, int line_number)
{
    const std::string detail = path + ", line " + std::to_string(line_number);
    platform_fail(fault, detail.c_str());
}

// A phrase that is empty, longer than the board or holds a byte that no letter key can
// uncover would leave a stage that can never be won: the game stops and names the line.
// Start-up has checked every line already; this holds if a file changed since.
static void check_phrase(const std::string& path, int line_number)
{
    if (const char* fault = phrase_fault(phrase))
        fail_on_line(fault, path, line_number);
}

// Every line that any stage could draw is checked before anything is shown, so that a
// broken file stops the game at once, not after the family has played two stages.
static void check_phrase_files()
{
    for (int c = 0; c < category_count; c++) {
        const std::string path = phrase_file_path(c);
        const phrase_file_verdict verdict = check_phrase_file(path);
        if (verdict.line > 0)
            fail_on_line(verdict.fault.c_str(), path, verdict.line);
        if (!verdict.fault.empty())
            platform_fail(verdict.fault.c_str(), path.c_str());
        category_phrase_count[c] = verdict.phrases;
    }
}

// The player's own list is read, checked and laid out as the phrase compiler does it;
// every refused line is named at once, so the list is mended in one go.
static void load_own_phrases()
{
    const phrase_list list = read_phrase_lists({phrase_list_path});
    if (!list.refusals.empty()) {
        std::string lines = phrase_list_path + "\n";
        for (const phrase_refusal& refusal : list.refusals)
            lines += refusal_text(refusal);
        lines.pop_back();
        platform_fail("odrzucone hasła / refused phrases", lines.c_str());
    }
    for (const listed_phrase& p : list.phrases)
        own_phrases[p.category].push_back(p.board);
}

void check_phrases()
{
    if (phrase_list_path.empty())
        check_phrase_files();
    else
        load_own_phrases();
    open_phrase_memory();
}

// A category drawn as the shipped files are drawn, one of eight; with a list of the
// player's own, one of those that have phrases.
static int draw_category()
{
    if (phrase_list_path.empty())
        return rand() % category_count;
    int filled[category_count], count = 0;
    for (int c = 0; c < category_count; c++)
        if (!own_phrases[c].empty())
            filled[count++] = c;
    return filled[rand() % count];
}

// One line of the category's phrase file, drawn as the compiler laid the file out to
// be drawn, or one of the player's own phrases of the category, each as likely; into
// phrase. line_number says which line or which of the own phrases it was.
static void draw_line(const std::string& path, int count, int* line_number)
{
    if (!phrase_list_path.empty()) {
        const std::vector<std::string>& own = own_phrases[category_index];
        *line_number = rand() % static_cast<int>(own.size()) + 1;
        phrase = own[*line_number - 1];
        return;
    }
    const int pick = rand() % count + 1;
    const std::string line = read_phrase_line(path, count, pick, line_number);
    phrase.clear();
    for (char b : line)
        phrase += unscramble_char(b);
}

// 1 when this game has already played board.
static int played_in_game(const std::string& board)
{
    const std::vector<std::string>& played = played_phrases[category_index];
    return std::find(played.begin(), played.end(), board) != played.end();
}

// A phrase a category can give, and the first line (or own phrase) that gives it.
struct category_phrase {
    std::string board;
    int line_number;
};

// Every line of the category's file, unscrambled, at its line number (entry 0 stays
// empty). A file that fails to read now gives what it gave.
static std::vector<std::string> read_category_lines(const std::string& path, int count)
{
    std::vector<std::string> lines(1);
    std::ifstream file(system_path(path), std::ios::binary);
    std::string line;
    for (int r = 1; r <= count - 1 && std::getline(file, line); r++) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (char& b : line)
            b = unscramble_char(b);
        lines.push_back(line);
    }
    return lines;
}

// The different phrases of the category that neither this game nor an earlier one has
// played: the player's own, or those of the lines the loader can choose.
static std::vector<category_phrase> unplayed_phrases(const std::vector<std::string>& lines,
                                                     int count)
{
    std::vector<category_phrase> all;
    if (!phrase_list_path.empty()) {
        const std::vector<std::string>& own = own_phrases[category_index];
        for (size_t i = 0; i < own.size(); i++)
            all.push_back({own[i], static_cast<int>(i) + 1});
    } else {
        for (int r = count - 1 == 1 ? 1 : 2; r < static_cast<int>(lines.size()); r++)
            all.push_back({lines[r], r});
    }
    std::vector<category_phrase> unplayed;
    for (const category_phrase& p : all)
        if (!played_in_game(p.board) && !phrase_remembered(p.board) &&
            std::none_of(unplayed.begin(), unplayed.end(),
                         [&](const category_phrase& q) { return q.board == p.board; }))
            unplayed.push_back(p);
    return unplayed;
}

// What the memory of earlier games asks of this stage's draw: whether the category has
// any memory, the phrases it has not played, and the file's lines, read once for the
// lines drawn again. A category played through starts afresh; this game's own phrases
// still do not come again in it.
struct earlier_games {
    bool remembering = false;
    std::vector<category_phrase> unplayed;
    std::vector<std::string> lines;
};

static earlier_games look_at_earlier_games(const std::string& path, int count)
{
    earlier_games earlier;
    if (remembered_phrases[category_index].empty())
        return earlier;
    earlier.remembering = true;
    if (phrase_list_path.empty())
        earlier.lines = read_category_lines(path, count);
    earlier.unplayed = unplayed_phrases(earlier.lines, count);
    if (earlier.unplayed.empty()) {
        start_category_afresh();
        earlier.unplayed = unplayed_phrases(earlier.lines, count);
    }
    return earlier;
}

// A line drawn again: with the file's lines at hand, the line that the same value of
// rand() chooses is taken from them instead of reading the file once more.
static void draw_line_again(const std::string& path, int count, int* line_number,
                            const earlier_games& earlier)
{
    if (earlier.lines.empty()) {
        draw_line(path, count, line_number);
        return;
    }
    *line_number = chosen_line_number(count, rand() % count + 1);
    phrase = *line_number < static_cast<int>(earlier.lines.size()) ? earlier.lines[*line_number] : "";
}

// 1 when phrase was played already, while its category still holds one that was not:
// then the line is drawn again. Without memory of earlier games, played means played
// in this game.
static int played_while_others_wait(const earlier_games& earlier)
{
    if (earlier.remembering)
        return !earlier.unplayed.empty() && (played_in_game(phrase) || phrase_remembered(phrase));
    const int different = phrase_list_path.empty()
                              ? category_phrase_count[category_index]
                              : static_cast<int>(own_phrases[category_index].size());
    return played_in_game(phrase) && different > static_cast<int>(played_phrases[category_index].size());
}

// Draws the category and a line of it into phrase. Only a phrase already played is
// drawn again, so a game without repeats and without memory of earlier games takes
// exactly the draws it always took. The bound is never met in a game on its own, where
// most draws find a new phrase; a category that earlier games have nearly played
// through can meet it, and then one of the phrases left is drawn straight away.
static void choose_phrase()
{
    category_index = draw_category();
    const std::string path =
        phrase_list_path.empty() ? phrase_file_path(category_index) : phrase_list_path;
    const int count = phrase_list_path.empty() ? count_phrase_lines(path) : 0;
    const earlier_games earlier = look_at_earlier_games(path, count);
    int line_number;
    draw_line(path, count, &line_number);
    for (int again = 0; again < 1000 && played_while_others_wait(earlier); again++)
        draw_line_again(path, count, &line_number, earlier);
    if (earlier.remembering && played_while_others_wait(earlier)) {
        const category_phrase& left = earlier.unplayed[rand() % earlier.unplayed.size()];
        phrase = left.board;
        line_number = left.line_number;
    }
    remaining_phrase = phrase;
    played_phrases[category_index].push_back(phrase);
    check_phrase(path, line_number);
    remember_phrase();
}

// The plate is drawn first so that it covers the previous stage's label.
static void draw_category_label()
{
    al_set_target_bitmap(canvas);
    al_draw_bitmap_region(sprite_sheet, 830, 400, 220, 40, 291, 7, 0);
    al_draw_textf(font_large, al_map_rgb(250, 250, 50), 400, 8, ALLEGRO_ALIGN_CENTRE, "%s",
                  category_names[category_index].c_str());
}

// Every byte above the space marks a hidden letter; cell k holds byte k - 1.
static void mark_letter_cells()
{
    for (size_t k = 1; k <= phrase.size() && k <= static_cast<size_t>(cell_count); k++)
        if (static_cast<signed char>(phrase[k - 1]) > 32)
            cell_kind[k] = 1;
}

// The hidden tiles come up one by one in cell order, one frame and 50 ms each.
static void reveal_hidden_tiles()
{
    double due = platform_clock();
    for (int k = 1; k <= cell_count; k++) {
        if (cell_kind[k] != 1)
            continue;
        al_set_target_bitmap(canvas);
        al_draw_bitmap_region(sprite_sheet, 52 * cell_kind[k], 0, 50, 62, cell_x[k], cell_y[k], 0);
        present_frame();
        platform_rest_on_schedule(due, 0.05);
    }
}

// Two values of rand() per call, the category first, then the line, and one more for
// each line drawn again (and for the pick among the phrases left, when the bound is met).
static void draw_and_show_phrase()
{
    assign_category_names();
    choose_phrase();
    draw_category_label();
    mark_letter_cells();
    reveal_hidden_tiles();
}

void load_phrase()
{
    watch(watching.phrase_shown, false);
    draw_and_show_phrase();
    watch(watching.phrase_shown, true);
}
