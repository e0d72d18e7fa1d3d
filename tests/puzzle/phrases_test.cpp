// Tests of the phrase loader: the line it chooses, the board it lays out, the label,
// the reveal, and the phrase files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench.h"
#include "bench_system.h"
#include "base/phrase_format.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

// A media folder of our own: the game is started on the real media, then its phrase
// files are looked for here.
class phrase_files : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("trebulon-phrases-" + std::to_string(bench_process_id()));
        fs::create_directories(folder / "h");
        bench_reset();
        bench_start();
        media_dir = folder.string() + "/";
    }

    void TearDown() override { fs::remove_all(folder); }

    // Writes every category's file with these raw bytes.
    void write_raw(const std::string& bytes)
    {
        for (int c = 0; c < category_count; c++) {
            std::ofstream file(folder / "h" / ("hh" + std::to_string(c) + ".txt"), std::ios::binary);
            file << bytes;
        }
    }

    // Writes every category's file with these phrases, scrambled, one a line.
    void write_lines(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const std::string& line : lines) {
            for (char c : line)
                bytes += scramble_char(c);
            bytes += '\n';
        }
        write_raw(bytes);
    }

    // Loads a phrase and returns what the bench said if the game gave up instead.
    std::string load()
    {
        try {
            load_phrase();
        } catch (const bench_failure& failure) {
            return failure.message;
        }
        return "";
    }

    fs::path folder;
};

// The cells a phrase marks as hidden letters, as a string of 48 '#' and '.'.
std::string marked_cells()
{
    std::string cells;
    for (int k = 1; k <= cell_count; k++)
        cells += cell_kind[k] == 1 ? '#' : (cell_kind[k] == 0 ? '.' : '?');
    return cells;
}

// The two values of rand() that load_phrase will draw after seeding with seed.
std::pair<int, int> draws_after(unsigned seed)
{
    std::srand(seed);
    int category = std::rand();
    int line = std::rand();
    std::srand(seed);
    return {category, line};
}

}  // namespace

TEST_F(phrase_files, the_chosen_line_is_min_of_pick_plus_one_and_the_last)
{
    // Each phrase names its line, so phrase tells which line was taken.
    const std::vector<std::string> three = {"JEDEN", "DWA", "TRZY"};
    struct file_case {
        std::vector<std::string> lines;
    };
    for (const file_case& file : {file_case{{"JEDEN"}}, file_case{{"JEDEN", "DWA"}}, file_case{three}}) {
        write_lines(file.lines);
        const int n = static_cast<int>(file.lines.size());
        std::vector<int> seen;
        for (unsigned seed = 1; seed <= 12; seed++) {
            auto [category, line] = draws_after(seed);
            ASSERT_EQ(load(), "");
            // count is n + 1; the chosen line is min(rand() % (n + 1) + 2, n), or 1 alone.
            const int chosen = n == 1 ? 1 : std::min(line % (n + 1) + 2, n);
            SCOPED_TRACE("lines " + std::to_string(n) + ", seed " + std::to_string(seed));
            EXPECT_EQ(category_index, category % 8);
            EXPECT_EQ(phrase, file.lines[chosen - 1]);
            EXPECT_EQ(remaining_phrase, phrase);
            seen.push_back(chosen);
            reset_stage_state();
        }
        // Line 1 only from a file of one line; with three lines both 2 and 3 come up.
        if (n > 1) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 0);
        }
        if (n == 3) {
            EXPECT_GT(std::count(seen.begin(), seen.end(), 2), 0);
            EXPECT_GT(std::count(seen.begin(), seen.end(), 3), 0);
        }
    }
}

TEST_F(phrase_files, a_line_is_laid_out_cell_by_cell_as_written)
{
    struct layout_case {
        std::string line;
        std::string cells;
    };
    const std::string full(48, 'A');
    const layout_case cases[] = {
        // A full line reaches cell 48.
        {full, std::string(48, '#')},
        // Leading spaces leave the first cells empty; cells after the end stay empty.
        {"   KOT", "...###" + std::string(42, '.')},
        // A word pushed onto row 2 by spaces, letters with diacritics among them.
        {"ALA" + std::string(8, ' ') + "xaBa", "###........####" + std::string(33, '.')},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.line);
        write_lines({c.line});
        ASSERT_EQ(load(), "");
        EXPECT_EQ(phrase, c.line);
        EXPECT_EQ(marked_cells(), c.cells);
        EXPECT_EQ(bench_stray_draws(), 0);
        reset_stage_state();
    }
}

TEST_F(phrase_files, a_carriage_return_before_the_line_feed_is_not_part_of_the_line)
{
    std::string bytes;
    for (const char* line : {"RAZ", "DWA"}) {
        for (const char* c = line; *c; c++)
            bytes += scramble_char(*c);
        bytes += "\r\n";
    }
    write_raw(bytes);
    ASSERT_EQ(load(), "");
    EXPECT_EQ(phrase, "DWA");
}

TEST_F(phrase_files, a_phrase_that_could_never_be_won_stops_the_game_naming_file_and_line)
{
    struct refusal_case {
        std::string name;
        std::string bytes;     // the file's raw content
        std::string message;   // a part of the failure message
    };
    auto scrambled = [](const std::string& line) {
        std::string bytes;
        for (char c : line)
            bytes += scramble_char(c);
        return bytes + "\n";
    };
    const refusal_case cases[] = {
        {"empty file", "", "line 1"},
        {"one line without a line feed", scrambled("KOT").substr(0, 3), "line 1"},
        {"only spaces", scrambled("ALA") + scrambled("     "), "line 2"},
        {"49 characters", scrambled("ALA") + scrambled(std::string(49, 'B')), "line 2"},
        {"a digit", scrambled("ALA") + scrambled("ROK 1999"), "line 2"},
        {"a hyphen", scrambled("ALA") + scrambled("BIALO-CZERWONI"), "line 2"},
        {"a byte not scrambled", scrambled("ALA") + "KOT\n", "line 2"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_raw(c.bytes);
        const std::string message = load();
        EXPECT_NE(message.find("hh" + std::to_string(category_index) + ".txt, " + c.message),
                  std::string::npos)
            << message;
        reset_stage_state();
    }
}

TEST_F(phrase_files, a_missing_phrase_file_stops_the_game_naming_it)
{
    fs::remove_all(folder / "h");
    const std::string message = load();
    EXPECT_NE(message.find("cannot read the phrase file"), std::string::npos) << message;
    EXPECT_NE(message.find("h/hh" + std::to_string(category_index) + ".txt"), std::string::npos)
        << message;
}

TEST_F(phrase_files, a_phrase_file_that_cannot_be_read_through_stops_the_game_naming_it)
{
    // Both open, and then every read fails: a folder, and the process's own memory read
    // from address 0. A loop waiting for the end of such a file would wait forever.
    for (const char* kind : {"a folder", "a read error"}) {
        SCOPED_TRACE(kind);
        for (int c = 0; c < category_count; c++) {
            const fs::path file = folder / "h" / ("hh" + std::to_string(c) + ".txt");
            fs::remove_all(file);
            if (kind[2] == 'f')
                fs::create_directory(file);
            else
                fs::create_symlink("/proc/self/mem", file);
        }
        const std::string message = load();
        EXPECT_NE(message.find("cannot read the phrase file"), std::string::npos) << message;
        EXPECT_NE(message.find("h/hh" + std::to_string(category_index) + ".txt"), std::string::npos)
            << message;
        reset_stage_state();
    }
}

TEST_F(phrase_files, a_broken_line_anywhere_stops_the_game_before_its_window_opens)
{
    // Category 5's last line is the only bad one, and the first stage would never draw
    // it; start-up finds it all the same, before the title, the window or a single frame.
    std::string good;
    for (const char* line : {"RAZ", "DWA", "TRZY"}) {
        for (const char* c = line; *c; c++)
            good += scramble_char(*c);
        good += "\n";
    }
    write_raw(good);
    std::ofstream(folder / "h" / "hh5.txt", std::ios::binary)
        << good << scramble_char('K') << "1" << scramble_char('T') << "\n";
    bench_reset();
    media_dir = folder.string() + "/";
    std::string message;
    try {
        bench_run_game();
    } catch (const bench_failure& failure) {
        message = failure.message;
    }
    EXPECT_NE(message.find("a phrase holds a character that is no letter"), std::string::npos)
        << message;
    EXPECT_NE(message.find("h/hh5.txt, line 4"), std::string::npos) << message;
    EXPECT_TRUE(bench_displays().empty());
    EXPECT_EQ(bench_frames(), 0);
}

TEST_F(phrase_files, a_game_plays_no_phrase_twice_while_its_category_has_another)
{
    // Lines 2 and 3 can be drawn, line 3 three times as often: without drawing again,
    // two stages of one category would mostly give the same phrase.
    write_lines({"RAZ", "DWA", "TRZY"});
    check_phrases();
    std::vector<std::string> drawn[category_count];
    for (int n = 0; n < 24; n++) {
        ASSERT_EQ(load(), "");
        drawn[category_index].push_back(phrase);
        reset_stage_state();
    }
    for (int c = 0; c < category_count; c++) {
        if (drawn[c].size() >= 2) {
            EXPECT_NE(drawn[c][0], drawn[c][1]) << "category " << c;
        }
        for (const std::string& p : drawn[c])
            EXPECT_TRUE(p == "DWA" || p == "TRZY") << p;
    }
}

TEST_F(phrase_files, the_category_label_is_centred_on_400_in_yellow)
{
    // Seeds whose first draw gives categories 1 and 4.
    for (int wanted : {1, 4}) {
        unsigned seed = 1;
        while (draws_after(seed).first % 8 != wanted)
            seed++;
        draws_after(seed);
        write_lines({"KOT"});
        ASSERT_EQ(load(), "");
        ASSERT_EQ(category_index, wanted);
        EXPECT_EQ(category_names[wanted], wanted == 1 ? "Przyslowie" : "Postać");
        // The yellow text's extent on the plate: centred on x 400, as wide as the text.
        int left = 800, right = -1;
        for (int y = 7; y < 47; y++)
            for (int x = 291; x < 511; x++) {
                unsigned char r, g, b;
                al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &g, &b);
                if (r > 235 && g > 235 && b < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        const int width = al_get_text_width(font_large, category_names[wanted].c_str());
        EXPECT_NEAR((left + right + 1) / 2.0, 400, 2.5) << category_names[wanted];
        EXPECT_NEAR(right + 1 - left, width, 4) << category_names[wanted];
        reset_stage_state();
    }
}

TEST_F(phrase_files, the_reveal_shows_one_hidden_tile_a_frame_50_ms_apart)
{
    const std::string line = "  ALA  MA" + std::string(5, ' ') + "KOTA";
    write_lines({line});
    bench_keep_frames(10);
    const int frames = bench_frames();
    const double start = bench_now();
    ASSERT_EQ(load(), "");
    const std::vector<int> letters = {3, 4, 5, 8, 9, 15, 16, 17, 18};
    ASSERT_EQ(bench_frames() - frames, 9);
    EXPECT_NEAR(bench_now() - start, 9 * 0.05, 1e-9);
    EXPECT_EQ(bench_stray_draws(), 0);
    // In frame i, the first i letter cells show the hidden tile and the rest do not yet.
    const auto& kept = bench_kept_frames();
    ASSERT_EQ(kept.size(), 9u);
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++) {
            const int k = letters[j];
            const int difference = bench_region_difference(kept[i], cell_x[k] + 8, cell_y[k] + 8,
                                                           sprite_sheet, 52 + 8, 8, 34, 46);
            if (j <= i)
                EXPECT_LE(difference, 1) << "frame " << i << ", cell " << k;
            else
                EXPECT_GT(difference, 1) << "frame " << i << ", cell " << k;
        }
}
