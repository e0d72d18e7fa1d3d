// Round trip: compile a small source, read it back as the game's loader does, check the board.
#include "phrase_compiler.h"
#include "phrase_reader.h"
#include "base/phrase_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// A fresh folder for one test's sources and phrase files.
static std::string fresh_folder(const std::string& name)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("trebulon_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Writes a source file of the given lines into dir and returns its path.
static std::string write_source(const std::string& dir, const std::vector<std::string>& lines)
{
    const std::string path = dir + "/source.txt";
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\n";
    return path;
}

// A source phrase and the four board rows it must stand on, in the letter code.
struct laid_out_case {
    const char* source;
    const char* rows[4];
};

// One row, two rows, three from the top or from the second row, four rows; letters with
// diacritics; punctuation dropped; a hyphen as a word break; no row ending in a lone "I".
static const laid_out_case laid_out_cases[] = {
    {"Ala ma kota", {"", " ALA MA KOTA ", "", ""}},
    {"Żółć", {"", "    zolc     ", "", ""}},
    {"Bielsko-Biała, i okolice!", {"", "BIELSKO BIAlA", "  I OKOLICE  ", ""}},
    {"W pustyni i w puszczy", {"", "  W PUSTYNI  ", " I W PUSZCZY ", ""}},
    {"Nie od razu Kraków zbudowano", {"  NIE OD   ", " RAZU KRAKoW ", "  ZBUDOWANO  ", ""}},
    {"Apetyt rośnie w miarę jedzenia", {"", "APETYT ROsNIE", "   W MIARe   ", " JEDZENIA  "}},
    {"Kto pod kim dołki kopie, ten sam w nie wpada",
     {"KTO POD KIM", " DOlKI KOPIE ", "   TEN SAM   ", "W NIE WPADA"}},
};

// The phrase line that puts the given rows on the board: short rows padded to their
// width, trailing blanks cut.
static std::string line_of(const char* const (&rows)[4])
{
    std::string line;
    for (int r = 0; r < 4; r++)
        line += std::string(rows[r]) + std::string(board_row_cells[r] - std::strlen(rows[r]), ' ');
    return line.erase(line.find_last_not_of(' ') + 1);
}

TEST(phrase_round_trip, every_phrase_comes_back_on_its_rows_centred_and_equally_likely)
{
    const std::string dir = fresh_folder("round_trip");
    std::vector<std::string> lines = {"# a note, not a phrase", "", "[Powiedzenie]"};
    for (const laid_out_case& c : laid_out_cases)
        lines.push_back(c.source);
    std::ostringstream out, err;
    ASSERT_EQ(compile_phrases({write_source(dir, lines)}, dir, false, out, err), 0) << err.str();

    const loader_draw draw = draw_every_pick(dir + "/hh0.txt");
    const int phrases = int(std::size(laid_out_cases));
    EXPECT_EQ(draw.count, 3 * phrases);
    ASSERT_EQ(int(draw.picks.size()), phrases) << "only the source's phrases can be drawn";
    for (const auto& [phrase, picks] : draw.picks) {
        EXPECT_EQ(picks, 3) << phrase;
        EXPECT_LE(phrase.size(), 48u);
        EXPECT_NE(phrase.back(), ' ') << "no trailing blanks";
    }
    for (const laid_out_case& c : laid_out_cases)
        EXPECT_EQ(draw.picks.count(line_of(c.rows)), 1u) << c.source << " is not laid out as\n"
                                                         << line_of(c.rows);
    EXPECT_NE(out.str().find("- ×1 (as a word break)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(", ×2"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("! ×1"), std::string::npos) << out.str();
}

TEST(phrase_round_trip, a_file_of_one_phrase_always_gives_it)
{
    const std::string dir = fresh_folder("one_phrase");
    std::ostringstream out, err;
    ASSERT_EQ(compile_phrases({write_source(dir, {"[Powiedzenie]", "Ala ma kota"})}, dir, false, out, err), 0)
        << err.str();
    const loader_draw draw = draw_every_pick(dir + "/hh0.txt");
    ASSERT_EQ(draw.picks.size(), 1u);
    EXPECT_EQ(draw.picks.begin()->first, std::string(11, ' ') + " ALA MA KOTA");
    EXPECT_EQ(file_bytes(dir + "/hh0.txt").size(), 11 + 12 + 1u);
}
