// Fuzzing the game's reading and checking of its scrambled phrase files: the loader's
// two passes and the check that start-up makes of every file, over any bytes. The check
// must take a file exactly when every line the loader can choose from it unscrambles to
// a phrase that can be won, and name the first line that does not; the two passes must
// read what the file holds; and no line the loader draws from a file the check took
// may stop the game in the middle of play.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"
#include "promise.h"

namespace {

// What each of the loader's line reads gives: the text split at every line feed, so N
// line feeds make N + 1 reads; a carriage return before a line feed is dropped.
std::vector<std::string> line_reads(const std::string& text)
{
    std::vector<std::string> reads(1);
    for (char c : text) {
        if (c == '\n')
            reads.emplace_back();
        else
            reads.back() += c;
    }
    for (std::string& line : reads)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return reads;
}

std::string unscrambled(const std::string& stored)
{
    std::string phrase;
    for (char b : stored)
        phrase += unscramble_char(b);
    return phrase;
}

// The check's verdict worked out line by line from the reads: the lines the loader can
// choose are 2 to count - 1, or line 1 alone when the count is 2.
phrase_file_verdict expected_verdict(const std::vector<std::string>& reads)
{
    phrase_file_verdict verdict;
    const int count = static_cast<int>(reads.size());
    if (count - 1 < 1) {
        verdict.fault = phrase_fault("");
        verdict.line = 1;
        return verdict;
    }
    std::set<std::string> different;
    for (int r = count - 1 == 1 ? 1 : 2; r <= count - 1; r++) {
        if (const char* fault = phrase_fault(unscrambled(reads[r - 1]))) {
            verdict.fault = fault;
            verdict.line = r;
            return verdict;
        }
        if (different.size() < static_cast<size_t>(phrases_counted_up_to))
            different.insert(reads[r - 1]);
    }
    verdict.phrases = static_cast<int>(different.size());
    return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> reads = line_reads(text);
    const int count = static_cast<int>(reads.size());

    std::istringstream first_pass(text);
    int counted = 0;
    require(count_line_reads(first_pass, counted), "a file in memory reads through");
    require(counted == count, "the first pass counts one read per line feed, and one more");

    const phrase_file_verdict verdict = check_phrase_bytes(text);
    const phrase_file_verdict expected = expected_verdict(reads);
    require(verdict.fault == expected.fault, "the check finds the fault of the first bad line");
    require(verdict.line == expected.line, "the check names the first bad line");
    require(verdict.phrases == expected.phrases, "the check counts the different phrases");

    // The second pass for the first, second, middle and last pick.
    for (int pick : {1, 2, count / 2 + 1, count}) {
        if (pick > count)
            continue;
        std::istringstream second_pass(text);
        std::string line;
        int number = 0;
        require(read_chosen_line(second_pass, count, pick, line, number), "the second pass reads");
        require(number == chosen_line_number(count, pick), "the second pass stops at the chosen line");
        require(line == (count - 1 < 1 ? "" : reads[number - 1]), "the chosen line is the file's");
        if (verdict.fault.empty())
            require(phrase_fault(unscrambled(line)) == nullptr,
                    "a file the check took gives no phrase that cannot be won");
    }
    return 0;
}
