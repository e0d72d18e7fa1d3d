// Phrase files and the setting up of a stage's puzzle.
#include <cstdlib>
#include <fstream>
#include <string>

#include "phrasebook/phrase_file.h"
#include "phrasebook/phrase_format.h"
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

// The loader's first pass. A read that fails before the end (a folder in the file's
// place, a disk error) stops the game with the file's name instead of counting forever.
static int count_phrase_lines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    int count = 0;
    if (!file || !count_line_reads(file, count))
        platform_fail("cannot read the phrase file", path.c_str());
    return count;
}

// The loader's second pass: the chosen line, still scrambled, and its number.
static std::string read_phrase_line(const std::string& path, int count, int pick, int* line_number)
{
    std::ifstream file(path, std::ios::binary);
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
void check_phrase_files()
{
    for (int c = 0; c < category_count; c++) {
        const std::string path = phrase_file_path(c);
        const phrase_file_verdict verdict = check_phrase_file(path);
        if (verdict.fault.empty())
            continue;
        if (verdict.line == 0)
            platform_fail(verdict.fault.c_str(), path.c_str());
        fail_on_line(verdict.fault.c_str(), path, verdict.line);
    }
}

// Draws the category, a line of its file and unscrambles it into phrase.
static void choose_phrase()
{
    category_index = rand() % category_count;
    const std::string path = phrase_file_path(category_index);
    const int count = count_phrase_lines(path);
    const int pick = rand() % count + 1;
    int line_number;
    const std::string line = read_phrase_line(path, count, pick, &line_number);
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
    for (int k = 1; k <= cell_count; k++) {
        if (cell_kind[k] != 1)
            continue;
        al_set_target_bitmap(canvas);
        al_draw_bitmap_region(sprite_sheet, 52 * cell_kind[k], 0, 50, 62, cell_x[k], cell_y[k], 0);
        present_frame();
        platform_rest(0.05);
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
