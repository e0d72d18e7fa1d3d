// Phrase files and the setting up of a stage's puzzle.
#include <cstdlib>
#include <fstream>
#include <string>

#include "puzzle/phrase_format.h"
#include "puzzle/puzzle.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// The labels are assigned afresh at every load; entry 8 stays empty.
static void assign_category_names()
{
    static const char* const names[category_count] = {
        "Powiedzenie", "Przyslowie", "Miejsce", "Osoba", "Postać", "Tytuł", "Rzecz", "Cytat",
    };
    for (int c = 0; c < category_count; c++)
        category_names[c] = names[c];
}

// The phrase file of category c, e.g. media/h/hh4.txt.
static std::string phrase_file_path(int c)
{
    std::string name = std::string("h/") + phrase_file_stem + std::to_string(c) + phrase_file_suffix;
    return media_path(name.c_str());
}

// One count per line read, the read that finds nothing after the last line feed
// included: N lines that all end with a line feed count N + 1, an empty file 1.
static int count_line_reads(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        platform_fail("cannot read the phrase file", path.c_str());
    int count = 0;
    std::string line;
    while (!file.eof()) {
        std::getline(file, line);
        count++;
    }
    return count;
}

// Reads up to line min(pick + 1, count - 1), which is the chosen one: line 1 is only
// ever chosen from a file of one line. Stores its number in line_number.
static std::string read_chosen_line(const std::string& path, int count, int pick, int* line_number)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        platform_fail("cannot read the phrase file", path.c_str());
    std::string line;
    *line_number = 1;
    if (count - 1 < 1)
        return line;
    for (int r = 1;; r++) {
        std::getline(file, line);
        *line_number = r;
        if (r - 1 == pick || r == count - 1)
            break;
    }
    // A carriage return before the line feed is not part of the line; no phrase
    // character is ever stored as one.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A phrase that is empty, longer than the board or holds a byte that no letter key can
// uncover would leave a stage that can never be won: the game stops and names the line.
static void check_phrase(const std::string& path, int line_number)
{
    const char* fault = nullptr;
    int letters = 0;
    for (char c : phrase) {
        if (c == ' ')
            continue;
        if (key_of_code(c) == 0)
            fault = "a phrase holds a character that is no letter";
        letters++;
    }
    if (phrase.size() > static_cast<size_t>(board_cell_count))
        fault = "a phrase is longer than the board's 48 cells";
    if (fault == nullptr && letters == 0)
        fault = "a phrase file gives an empty phrase";
    if (fault == nullptr)
        return;
    const std::string detail = path + ", line " + std::to_string(line_number);
    platform_fail(fault, detail.c_str());
}

// Draws the category, a line of its file and unscrambles it into phrase.
static void choose_phrase()
{
    category_index = rand() % category_count;
    const std::string path = phrase_file_path(category_index);
    const int count = count_line_reads(path);
    const int pick = rand() % count + 1;
    int line_number;
    const std::string line = read_chosen_line(path, count, pick, &line_number);
    phrase.clear();
    for (char b : line)
        phrase += unscramble_char(b);
    remaining_phrase = phrase;
    check_phrase(path, line_number);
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
        rest_on_schedule(due, 0.05);
    }
}

// Two values of rand() per call: the category first, then the line.
void load_phrase()
{
    assign_category_names();
    choose_phrase();
    draw_category_label();
    mark_letter_cells();
    reveal_hidden_tiles();
}
