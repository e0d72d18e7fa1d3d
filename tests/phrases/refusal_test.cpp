// The compiler refuses what the board cannot show or a player cannot win, line by line.
#include "phrase_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// A bad phrase and the reason the compiler must give for it.
struct refusal_case {
    const char* phrase;
    const char* reason;
};

static const refusal_case refusal_cases[] = {
    {"Quo vadis", "letter Q is not in the Polish alphabet"},
    {"Ewa i Viktor", "letter V is not in the Polish alphabet"},
    {"Xawery", "letter X is not in the Polish alphabet"},
    {"Dywizjon 303", "digit 3: the board has no digits"},
    {"Café", "no tile for \"é\""},
    {"Ala & Ola", "no tile for \"&\""},
    {"W Szczebrzeszynie", "word SZCZEBRZESZYNIE has 15 letters; no row holds more than 13"},
    {"Wielkopolski wielkopolski wielkopolski",
     "word WIELKOPOLSKI has 12 letters, too long for the top or bottom row it would need"},
    {"Ala ma kota a Ola ma psa i rybki i chomika oraz papugę",
     "needs more than the board's four rows"},
    {"...!", "no letters"},
    {"Zła \xff bajt", "not valid UTF-8"},
    {"ALA, MA KOTA!", "duplicate of "},
};

TEST(phrase_refusals, each_bad_phrase_is_named_with_file_line_and_reason_and_nothing_is_written)
{
    const fs::path dir = fs::path(testing::TempDir()) / "trebulon_refusals";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string source = (dir / "source.txt").string();
    std::ofstream(source, std::ios::binary) << "Ala ma kota\n";
    {
        std::ofstream out(source, std::ios::binary | std::ios::app);
        for (const refusal_case& c : refusal_cases)
            out << c.phrase << "\n";
    }
    std::ostringstream out, err;
    EXPECT_EQ(compile_phrases({source}, dir.string(), false, out, err), 1);
    int line = 2;
    for (const refusal_case& c : refusal_cases) {
        const std::string wanted = source + ":" + std::to_string(line++) + ": " + c.reason;
        EXPECT_NE(err.str().find(wanted), std::string::npos) << "missing: " << wanted << "\n"
                                                             << err.str();
    }
    EXPECT_NE(err.str().find("duplicate of " + source + ":1"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find(source + ":1:"), std::string::npos) << "the good phrase is refused";
    EXPECT_FALSE(fs::exists(dir / "hh0.txt"));
}
