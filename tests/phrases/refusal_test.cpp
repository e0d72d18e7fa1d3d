// One table of phrases the board cannot show or a player cannot win, refused the same
// way by the phrase compiler, by the game given the list with --phrases, and by
// --check-phrases: each refused line named with file and line, in Polish and English.
#include "phrase_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "bench.h"
#include "game/options.h"
#include "phrasebook/phrase_list.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

// A line of a list and the refusal it must bring, in English and in Polish.
struct refusal_case {
    const char* line;
    const char* en;  // empty for a line that is not refused
    const char* pl;
};

// The list: a heading, a good phrase, then every bad one; the line after a heading that
// names no category is refused with the heading alone.
const refusal_case refusal_cases[] = {
    {"[Powiedzenie]", "", ""},
    {"Ala ma kota", "", ""},
    {"Quo vadis", "letter Q is not in the Polish alphabet", "litery Q nie ma w polskim alfabecie"},
    {"Ewa i Viktor", "letter V is not in the Polish alphabet", "litery V nie ma w polskim alfabecie"},
    {"Xawery", "letter X is not in the Polish alphabet", "litery X nie ma w polskim alfabecie"},
    {"Dywizjon 303", "digit 3: the board has no digits", "cyfra 3: na tablicy nie ma cyfr"},
    {"Café", "no tile for \"é\"", "na tablicy nie ma znaku \"é\""},
    {"Ala & Ola", "no tile for \"&\"", "na tablicy nie ma znaku \"&\""},
    {"Dzwonek\x07", "no tile for U+0007", "na tablicy nie ma znaku U+0007"},
    {"W Szczebrzeszynie", "word SZCZEBRZESZYNIE has 15 letters; no row holds more than 13",
     "słowo SZCZEBRZESZYNIE ma 15 liter; żaden rząd nie mieści więcej niż 13"},
    {"Wielkopolski wielkopolski wielkopolski",
     "word WIELKOPOLSKI has 12 letters, too long for the top or bottom row it would need",
     "słowo WIELKOPOLSKI ma 12 liter, za długie na górny lub dolny rząd"},
    {"Ala ma kota a Ola ma psa i rybki i chomika oraz papugę",
     "needs more than the board's four rows", "nie mieści się w czterech rzędach tablicy"},
    {"...!", "no letters", "brak liter"},
    {"Zła \xff bajt", "not UTF-8 text; the file must be saved as UTF-8",
     "to nie jest tekst UTF-8; plik trzeba zapisać jako UTF-8"},
    {"Zła \xc0\xaf bajt", "not UTF-8 text; the file must be saved as UTF-8",
     "to nie jest tekst UTF-8; plik trzeba zapisać jako UTF-8"},
    {"ALA, MA KOTA!", "duplicate of ", "powtarza "},
    // The same words in another form, give or take a word, are refused; phrases that
    // only share a pattern or a first name are not.
    {"Syzyfowa praca", "", ""},
    {"Syzyfowe prace", "nearly repeats ", "prawie powtarza "},
    {"Pan Kleks", "", ""},
    {"Akademia Pana Kleksa", "nearly repeats ", "prawie powtarza "},
    {"Ekspres do kawy", "", ""},
    {"Młynek do kawy", "nearly repeats ", "prawie powtarza "},
    {"Nie ma róży bez kolców", "", ""},
    {"Nie ma dymu bez ognia", "", ""},
    {"Stanisław Lem", "", ""},
    {"Stanisław Moniuszko", "", ""},
    {"Kupować kota w worku", "", ""},
    {"[Zwierzęta]", "unknown category [Zwierzęta]; the categories are [Powiedzenie] ",
     "nieznana kategoria [Zwierzęta]; kategorie to [Powiedzenie] "},
    {"Kot w butach", "", ""},
};

// Whole lists refused as such, or in their first line.
struct list_case {
    const char* name;
    const char* text;
    const char* refusal;  // what follows the file's name
};

const list_case list_cases[] = {
    {"no heading", "Ala ma kota\nKot w butach\n",
     ":1: a phrase before any category heading, such as [Miejsce]"},
    {"only notes", "# nic tu nie ma\n\n[Miejsce]\n", ": holds no phrase"},
    // Saved in Windows-1250, where ć is one byte of its own.
    {"Windows-1250", "[Posta\xe6]\nPan Kleks\n", ":1: not UTF-8 text; the file must be saved as UTF-8"},
};

// What each of the three readers said of one list file.
struct verdicts {
    int compiler_status;
    std::string compiler;  // the compiler's stderr
    std::string game;      // the message the game stopped with before its window opened
    int displays;          // displays the game opened
    int check_status;
    std::string check;     // --check-phrases' stderr
};

// Runs the list at path through the compiler, the game and --check-phrases.
verdicts read_three_ways(const std::string& path, const std::string& out_dir)
{
    verdicts v;
    std::ostringstream out, err;
    v.compiler_status = compile_phrases({path}, out_dir, false, out, err);
    v.compiler = err.str();

    bench_reset();
    phrase_list_path = path;
    try {
        bench_run_game();
    } catch (const bench_failure& failure) {
        v.game = failure.message;
    }
    v.displays = int(bench_displays().size());

    std::string arg0 = "trebulon", arg1 = "--check-phrases", arg2 = path;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    v.check_status = read_options(3, argv);
    v.check = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return v;
}

// A fresh folder for one test's lists and phrase files.
fs::path fresh_folder(const std::string& name)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("trebulon_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(phrase_refusals, each_bad_line_is_named_alike_by_the_compiler_the_game_and_the_check)
{
    const fs::path dir = fresh_folder("refusals");
    const std::string source = (dir / "moje.txt").string();
    {
        std::ofstream out(source, std::ios::binary);
        for (const refusal_case& c : refusal_cases)
            out << c.line << "\n";
    }
    const verdicts v = read_three_ways(source, dir.string());
    EXPECT_EQ(v.compiler_status, 1);
    EXPECT_EQ(v.check_status, 1);
    EXPECT_EQ(v.displays, 0) << "the game opened its window";
    int refused = 0;
    for (size_t i = 0; i < std::size(refusal_cases); i++) {
        const refusal_case& c = refusal_cases[i];
        const std::string place = source + ":" + std::to_string(i + 1) + ": ";
        for (const std::string* said : {&v.compiler, &v.game, &v.check}) {
            const char* reader = said == &v.compiler ? "compiler" : said == &v.game ? "game" : "check";
            if (*c.en == 0) {
                EXPECT_EQ(said->find(place), std::string::npos) << reader << " refuses " << c.line;
                continue;
            }
            EXPECT_NE(said->find(place + c.en), std::string::npos) << reader << " misses: " << place
                                                                   << c.en << "\n" << *said;
            EXPECT_NE(said->find(place + c.pl), std::string::npos) << reader << " misses: " << place
                                                                   << c.pl << "\n" << *said;
        }
        refused += *c.en != 0;
    }
    EXPECT_NE(v.compiler.find("duplicate of " + source + ":2"), std::string::npos) << v.compiler;
    // The refusal names the phrase it nearly repeats, by place and as written.
    int first = 1;
    while (std::string(refusal_cases[first - 1].line) != "Syzyfowa praca")
        first++;
    const std::string nearly =
        "nearly repeats " + source + ":" + std::to_string(first) + " (Syzyfowa praca)";
    EXPECT_NE(v.compiler.find(nearly), std::string::npos) << v.compiler;
    EXPECT_NE(v.compiler.find(std::to_string(refused) + " refused"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "hh0.txt")) << "the compiler wrote a phrase file";
}

// A list saved by Windows' Notepad, with a byte order mark and CR LF line ends, reads as
// the same list saved on Linux.
TEST(phrase_refusals, a_list_with_a_byte_order_mark_and_cr_lf_reads_as_on_linux)
{
    const std::string lines[] = {"# Lektury", "[Tytuł]", "Janko Muzykant", "", "[Postać]", "Staś Tarkowski"};
    std::string unix_text, notepad_text = "\xEF\xBB\xBF";
    for (const std::string& line : lines) {
        unix_text += line + "\n";
        notepad_text += line + "\r\n";
    }
    const phrase_list unix_list = check_phrase_text("moje.txt", unix_text);
    const phrase_list notepad_list = check_phrase_text("moje.txt", notepad_text);
    EXPECT_TRUE(notepad_list.refusals.empty());
    ASSERT_EQ(notepad_list.phrases.size(), 2u);
    ASSERT_EQ(unix_list.phrases.size(), notepad_list.phrases.size());
    for (size_t i = 0; i < unix_list.phrases.size(); i++) {
        const listed_phrase &a = unix_list.phrases[i], &b = notepad_list.phrases[i];
        EXPECT_EQ(std::tie(a.line, a.category, a.text, a.words, a.board),
                  std::tie(b.line, b.category, b.text, b.words, b.board));
    }
}

TEST(phrase_refusals, a_list_without_a_heading_or_a_phrase_is_refused_alike_by_all_three)
{
    for (const list_case& c : list_cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fresh_folder("list_refusals");
        const std::string source = (dir / "moje.txt").string();
        std::ofstream(source, std::ios::binary) << c.text;
        const verdicts v = read_three_ways(source, dir.string());
        EXPECT_EQ(v.compiler_status, 1);
        EXPECT_EQ(v.check_status, 1);
        EXPECT_EQ(v.displays, 0);
        for (const std::string* said : {&v.compiler, &v.game, &v.check})
            EXPECT_NE(said->find(source + c.refusal), std::string::npos) << *said;
    }
}
