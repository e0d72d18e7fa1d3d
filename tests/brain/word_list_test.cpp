// The word list: the compiler's choice of words, the file's round trip, and matching
// board words against the list.
#include <gtest/gtest.h>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "brain/word_list.h"
#include "word_compiler.h"
#include "words_fixture.h"

namespace {

// The pattern of a board word in the letter code, '_' for a hidden cell.
std::vector<int> pattern_of(const std::string& code)
{
    std::vector<int> pattern;
    for (char c : code)
        pattern.push_back(c == '_' ? 0 : key_of_code(c));
    return pattern;
}

// The used-key bits of the letters written in the letter code.
uint32_t used_of(const std::string& code)
{
    uint32_t used = 0;
    for (char c : code)
        used |= 1u << (key_of_code(c) - 1);
    return used;
}

// Writes bytes to a file of the test's own and returns its name.
std::string write_file(const std::string& name, const std::string& bytes)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(word_list, the_compiler_keeps_what_the_board_can_show)
{
    struct {
        const char* written;
        const char* code;  // the word in the letter code; empty when it is left out
    } cases[] = {
        {"kot", "KOT"},
        {"Żółw", "zolW"},
        {"ŹDŹBŁO", "xDxBlO"},
        {"gęśląjaźń", "GesLaJAxn"},
        {"dziewięćdziesiąt", ""},  // 16 letters: wider than any row
        {"trzynastoliter", ""},   // 14
        {"przedstawiony", "PRZEDSTAWIONY"},  // 13 fits
        {"quiz", ""},
        {"Abélard", ""},
        {"x-ray", ""},
        {"rock'n'roll", ""},
        {"a1", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string keys;
        const bool kept = key_word_of(c.written, keys);
        EXPECT_EQ(kept, c.code[0] != '\0') << c.written;
        if (kept) {
            EXPECT_EQ(keys, keys_of(c.code)) << c.written;
        }
    }
}

TEST(word_list, a_compiled_list_loads_back_word_for_word)
{
    // Repeats in either case, every length from 1 to 13, and the letters of all 32 keys.
    const char* written[] = {"a", "A", "ą", "bób", "Bób", "kot", "kat", "koty", "żubr", "źrebię",
                             "ćma", "śniadanie", "łańcuch", "gęś", "fujarka", "hełm", "pióro",
                             "konstantynopol", "przemakalny", "dźwignęłyśmy", "zażółcić", "przedstawiony"};
    std::vector<std::string> words;
    std::string keys;
    for (const char* w : written)
        if (key_word_of(w, keys))
            words.push_back(keys);
    const std::string path = write_file("round_trip.dat", word_file_bytes(words));
    std::string why;
    ASSERT_TRUE(load_word_list(path, why)) << why;
    // 22 written, 2 repeats, 1 of 14 letters.
    EXPECT_EQ(word_list_size(), 19);
    for (const std::string& word : words) {
        std::vector<int> pattern(word.begin(), word.end());
        const word_guess guess = guess_word(pattern.data(), static_cast<int>(pattern.size()), 0);
        EXPECT_EQ(guess.fits, 1) << "a word must come back exactly once";
    }
    clear_word_list();
    EXPECT_EQ(word_list_size(), 0);
}

// Every way a word file can be wrong is refused with a reason, and leaves no list: a
// game that needs the list then stops naming the file.
TEST(word_list, a_missing_short_foreign_or_broken_file_is_refused)
{
    const std::string good = word_file_bytes({keys_of("KOT"), keys_of("KOTY"), keys_of("DOM"), keys_of("DYM"),
                                              keys_of("LAS"), keys_of("PIES"), keys_of("KOC")});
    const size_t head = word_file_head;
    ASSERT_GT(good.size(), head + 8);
    std::string other_version = good, stray_target = good, unmarked_end = good, cut_target = good;
    other_version[7] = '1';
    stray_target[head] = static_cast<char>(stray_target[head] & ~word_arc_short);  // first arc's target
    for (size_t at = head; at < good.size(); at++)
        if (!(good[at] & word_arc_short) && at + 1 < good.size()) {
            stray_target[at + 1] = 0x7E;  // 63 bytes on: past the end
            break;
        }
    size_t last_arc = head;  // the first byte of the last arc
    for (size_t at = head; at < good.size();) {
        last_arc = at++;
        if (!(good[last_arc] & word_arc_short))
            while (good[at++] & 0x80) {
            }
    }
    unmarked_end[last_arc] = static_cast<char>(unmarked_end[last_arc] & ~word_arc_last);
    cut_target.back() = static_cast<char>(0x80 | cut_target.back());  // a target that never ends
    std::string garbage(good.size(), '\0');
    for (size_t i = 0; i < garbage.size(); i++)
        garbage[i] = static_cast<char>(i * 7919 % 251);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"the magic cut short", good.substr(0, 5)},
        {"the head cut short", good.substr(0, head - 1)},
        {"the arcs cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"the format before this one", "TRBWORD2" + good.substr(8)},
        {"another version", other_version},
        {"garbage", garbage},
        {"garbage after the magic", good.substr(0, 8) + garbage},
        {"a target past the arcs", stray_target},
        {"a last state without its end", unmarked_end},
        {"a target cut short", cut_target},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(load_word_list(write_file("bad.dat", c.bytes), why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(word_list_size(), 0) << c.name;
        EXPECT_FALSE(read_word_list(c.bytes, why)) << c.name;
    }
    std::string why;
    EXPECT_FALSE(load_word_list(testing::TempDir() + "no-such-file.dat", why));
    EXPECT_EQ(why, "cannot be read");
    const std::string link = testing::TempDir() + "dangling-words.dat";
    std::remove(link.c_str());
    // Where the system lets a player make links (not Windows, by default).
    std::error_code linked;
    std::filesystem::create_symlink("no-such-list.dat", link, linked);
    if (!linked) {
        EXPECT_FALSE(load_word_list(link, why));
        EXPECT_EQ(why, "cannot be read: it links to no-such-list.dat, which is missing");
        std::remove(link.c_str());
    }
    EXPECT_FALSE(load_word_list(testing::TempDir(), why)) << "a folder";
    ASSERT_TRUE(read_word_list(word_file_bytes({}), why)) << "an empty list is a list";
    const int hidden[3] = {};
    EXPECT_EQ(guess_word(hidden, 3, 0).fits, 0);
    ASSERT_TRUE(load_word_list(write_file("good.dat", good), why)) << why;
    EXPECT_EQ(word_list_size(), 7);
    clear_word_list();
}

TEST(word_list, board_words_match_only_what_the_tiles_allow)
{
    use_words({keys_of("KOT"), keys_of("KAT"), keys_of("KIT"), keys_of("KOTY"), keys_of("TATA"),
                   keys_of("TATT"), keys_of("LOT"), keys_of("DOM")});
    struct {
        const char* pattern;
        const char* used;
        long fits;
        const char* only;  // the one fit, when there is one
    } cases[] = {
        {"___", "", 5, ""},
        {"K_T", "KT", 3, ""},
        {"K_T", "KTA", 2, ""},         // a used letter that is not shown is not there
        {"K_T", "KTAI", 1, "KOT"},
        {"_O_", "O", 3, ""},
        {"T_T_", "T", 1, "TATA"},      // a hidden cell never holds a used letter
        {"_OT", "OTKL", 0, ""},
        {"____", "Y", 2, ""},
    };
    for (const auto& c : cases) {
        const std::vector<int> pattern = pattern_of(c.pattern);
        const word_guess guess =
            guess_word(pattern.data(), static_cast<int>(pattern.size()), used_of(c.used));
        EXPECT_EQ(guess.fits, c.fits) << c.pattern << " " << c.used;
        EXPECT_EQ(guess.only, c.fits == 1 ? keys_of(c.only) : "") << c.pattern << " " << c.used;
    }
    // K_T with K and T used: O in KOT, A in KAT, I in KIT.
    const std::vector<int> pattern = pattern_of("K_T");
    const word_guess guess = guess_word(pattern.data(), 3, used_of("KT"));
    EXPECT_EQ(guess.with_letter[key_of_code('O')], 1);
    EXPECT_EQ(guess.with_letter[key_of_code('K')], 0);
}

// A board word asked again is answered as before, and after another list is read by
// that list.
TEST(word_list, a_word_asked_again_is_answered_by_the_list_in_use)
{
    const std::vector<int> pattern = pattern_of("K_T");
    use_words({keys_of("KOT"), keys_of("KAT")});
    EXPECT_EQ(guess_word(pattern.data(), 3, used_of("KT")).fits, 2);
    EXPECT_EQ(guess_word(pattern.data(), 3, used_of("KT")).fits, 2);
    EXPECT_EQ(guess_word(pattern.data(), 3, used_of("KTA")).only, keys_of("KOT"));
    use_words({keys_of("KIT")});
    EXPECT_EQ(guess_word(pattern.data(), 3, used_of("KT")).only, keys_of("KIT"));
    clear_word_list();
    EXPECT_EQ(guess_word(pattern.data(), 3, used_of("KT")).fits, 0);
}

// A word with no letter shown and none or one used is answered from the file's tallies,
// one with two used by a walk: each as counting the words one by one gives.
TEST(word_list, hidden_words_count_as_the_words_one_by_one)
{
    const std::vector<std::string> words = {keys_of("KOT"), keys_of("KAT"), keys_of("TATA"), keys_of("TATT"),
                                            keys_of("LOT"), keys_of("DOM"), keys_of("OKO"), keys_of("ALA"),
                                            keys_of("KOTY"), keys_of("LATO")};
    use_words(words);
    for (int length = 1; length <= 4; length++)
        for (const char* used_letters : {"", "T", "O", "A", "Y", "KO", "TA"}) {
            const uint32_t used = used_of(used_letters);
            long fits = 0, with[letter_count + 1] = {};
            std::string only;
            for (const std::string& word : words) {
                uint32_t held = 0;
                for (char key : word)
                    held |= 1u << (key - 1);
                if (static_cast<int>(word.size()) != length || (held & used))
                    continue;
                fits++;
                only = word;
                for (int k = 1; k <= letter_count; k++)
                    with[k] += held >> (k - 1) & 1u;
            }
            const std::vector<int> hidden(length, 0);
            const word_guess guess = guess_word(hidden.data(), length, used);
            EXPECT_EQ(guess.fits, fits) << length << " " << used_letters;
            EXPECT_EQ(guess.only, fits == 1 ? only : "") << length << " " << used_letters;
            for (int k = 1; k <= letter_count; k++)
                EXPECT_EQ(guess.with_letter[k], with[k]) << length << " " << used_letters << " " << k;
        }
}

// The build's own list: the whole of the dictionary that the board can show.
TEST(word_list, the_built_word_file_holds_the_polish_words)
{
    std::string why;
    ASSERT_TRUE(load_word_list(WORD_FILE, why)) << why;
    EXPECT_GT(word_list_size(), 2000000);
    for (const char* word : {"KOT", "ZAMEK", "WARSZAWA", "KOPERNIK", "ZAzolCIc", "PRZEDSTAWIONY"}) {
        const std::vector<int> pattern = pattern_of(word);
        EXPECT_EQ(guess_word(pattern.data(), static_cast<int>(pattern.size()), 0).fits, 1) << word;
    }
    clear_word_list();
}
