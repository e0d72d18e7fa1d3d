// The eight phrase files the build ships: every phrase of the lists, each different, none
// refused once before, all of them drawable.
#include "phrase_reader.h"
#include "base/phrase_format.h"
#include "phrasebook/phrase_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

// The phrase sources in category order; their names start with the category number.
static std::vector<std::string> phrase_sources()
{
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(PHRASE_SOURCE_DIR))
        if (entry.path().extension() == ".txt")
            sources.push_back(entry.path().string());
    std::sort(sources.begin(), sources.end());
    return sources;
}

// The path of the shipped phrase file of category c.
static std::string shipped_file(int c)
{
    return std::string(PHRASE_MEDIA_DIR) + "/" + phrase_file_stem + std::to_string(c) +
           phrase_file_suffix;
}

// Checks that every used row is centred and that one or two rows sit in the middle.
static void expect_rows_centred(const std::string& phrase)
{
    const std::vector<std::string> rows = rows_of(phrase);
    std::vector<int> used;
    for (int r = 0; r < board_rows; r++) {
        const size_t first = rows[r].find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        used.push_back(r);
        const int length = int(rows[r].find_last_not_of(' ') - first + 1);
        EXPECT_EQ(int(first), (board_row_cells[r] - length) / 2) << "row " << r << " of\n"
                                                                 << phrase;
    }
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used.back() - used.front() + 1, int(used.size())) << "rows in a block: " << phrase;
    if (used.size() <= 2) {
        EXPECT_EQ(used.front(), 1) << phrase;
    }
}

TEST(shipped_phrases, every_listed_phrase_different_drawable_and_equally_likely)
{
    const std::vector<std::string> sources = phrase_sources();
    ASSERT_EQ(int(sources.size()), category_count);
    phrase_list list = read_phrase_lists(sources);
    find_refused(list, read_refused_phrases(PHRASE_SOURCE_DIR "/refused/refused.txt", list));
    ASSERT_TRUE(list.refusals.empty()) << refusal_text(list.refusals.front());
    std::set<std::string> drawable;
    int total = 0;
    for (int c = 0; c < category_count; c++) {
        std::set<std::string> wanted;
        for (const listed_phrase& p : list.phrases)
            if (p.category == c)
                wanted.insert(p.words);

        const loader_draw draw = draw_every_pick(shipped_file(c));
        std::set<std::string> drawn;
        for (const auto& [phrase, picks] : draw.picks) {
            drawn.insert(words_of(phrase));
            drawable.insert(words_of(phrase));
            EXPECT_EQ(picks, draw.picks.begin()->second) << "odds differ in " << shipped_file(c);
            expect_rows_centred(phrase);
        }
        // Words read row by row equal the source's words: none is split across rows.
        EXPECT_EQ(drawn, wanted) << shipped_file(c);
        // Enough that a family meets no phrase twice for months of evenings.
        EXPECT_GE(wanted.size(), 200u) << "category " << c;
        total += int(draw.picks.size());
    }
    EXPECT_EQ(total, int(list.phrases.size()));
    EXPECT_EQ(drawable.size(), list.phrases.size()) << "a phrase is shipped twice";
}

TEST(shipped_phrases, every_line_holds_letter_codes_and_blanks_and_ends_with_a_line_feed)
{
    for (int c = 0; c < category_count; c++) {
        const std::string bytes = file_bytes(shipped_file(c));
        ASSERT_FALSE(bytes.empty()) << shipped_file(c);
        EXPECT_EQ(bytes.back(), '\n') << shipped_file(c);
        size_t start = 0;
        for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = bytes.substr(start, end - start);
            EXPECT_LE(line.size(), size_t(board_cell_count));
            for (char b : line) {
                const char ch = unscramble_char(b);
                EXPECT_TRUE(ch == ' ' || key_of_code(ch)) << shipped_file(c) << " byte "
                                                          << int(static_cast<unsigned char>(b));
            }
        }
    }
}

TEST(shipped_phrases, the_sample_list_beside_the_media_is_good_and_fills_every_category)
{
    const phrase_list list = read_phrase_lists({std::string(PHRASE_MEDIA_DIR) + "/../przyklad-hasel.txt"});
    ASSERT_TRUE(list.refusals.empty()) << refusal_text(list.refusals.front());
    std::set<int> categories;
    for (const listed_phrase& p : list.phrases)
        categories.insert(p.category);
    EXPECT_EQ(int(categories.size()), category_count);
}
