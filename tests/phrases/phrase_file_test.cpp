// The start-up check of a phrase file refuses exactly the lines the loader could choose
// and could never be won.
#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Lines scrambled as the compiler stores them, each ended by end.
std::string stored(std::initializer_list<std::string> lines, const std::string& end = "\n")
{
    std::string bytes;
    for (const std::string& line : lines) {
        for (char c : line)
            bytes += scramble_char(c);
        bytes += end;
    }
    return bytes;
}

// File contents and what the check must say of them.
struct verdict_case {
    const char* name;
    std::string bytes;
    const char* fault;  // a part of the fault, or "" for a good file
    int line;           // the refused line
    int phrases;        // different phrases of a good file
};

}  // namespace

TEST(phrase_file_check, every_line_the_loader_can_choose_and_only_those)
{
    const verdict_case cases[] = {
        {"empty", "", "empty phrase", 1, 0},
        {"one line without a line feed", stored({"KOT"}).substr(0, 3), "empty phrase", 1, 0},
        {"one line", stored({"KOT"}), "", 0, 1},
        {"two lines give line 2 only", stored({"RAZ", "DWA"}), "", 0, 1},
        {"line 1 of several is never chosen", stored({"ROK 1999", "RAZ", "DWA", "DWA"}), "", 0, 2},
        {"an unended last line is never chosen", stored({"RAZ", "DWA", "TRZY"}) + "\x01", "", 0, 2},
        {"CR LF", stored({"RAZ", "DWA", "TRZY"}, "\r\n"), "", 0, 2},
        {"only blanks", stored({"RAZ", "   ", "DWA"}), "empty phrase", 2, 0},
        {"200 letters", stored({"RAZ", std::string(200, 'A'), "DWA"}), "longer than the board", 2, 0},
        {"a byte outside the letter code", stored({"RAZ", "DWA", "ROK 1999"}), "no letter", 3, 0},
        {"plain text, not scrambled", "RAZ\nDWA\nTRZY\n", "no letter", 2, 0},
    };
    for (const verdict_case& c : cases) {
        SCOPED_TRACE(c.name);
        const phrase_file_verdict verdict = check_phrase_bytes(c.bytes);
        if (*c.fault == 0) {
            EXPECT_EQ(verdict.fault, "");
            EXPECT_EQ(verdict.phrases, c.phrases);
        } else {
            EXPECT_NE(verdict.fault.find(c.fault), std::string::npos) << verdict.fault;
            EXPECT_EQ(verdict.line, c.line);
        }
    }
}

TEST(phrase_file_check, a_file_that_is_missing_or_cannot_be_read_through_is_refused_whole)
{
    const std::string missing = testing::TempDir() + "/trebulon-no-such-phrase-file";
    for (const std::string& path : {missing, std::filesystem::temp_directory_path().string()}) {
        const phrase_file_verdict verdict = check_phrase_file(path);
        EXPECT_EQ(verdict.fault, "cannot read the phrase file") << path;
        EXPECT_EQ(verdict.line, 0) << path;
    }
}
