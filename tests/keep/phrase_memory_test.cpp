// Tests of the memory of played phrases: games played in separate runs of this program,
// sharing one state folder, repeat no phrase before its category is played through;
// a damaged or unwritable memory costs a line and the game plays as if nothing had been
// played; a player's own list is remembered apart.
//
// Run with "--one-run LOG SEED GAMES", the program plays GAMES games' worth of stages on
// the bench against the phrase files of the fixture folder beside LOG, with the memory
// turned on, and appends each stage's category and phrase to LOG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"
#include "bench_system.h"
#include "phrasebook/phrase_file.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

// Category c holds 5 to 7 phrases, "A K", "A KK" ... for category 0, "B K" ... for 1.
int phrases_in(int c) { return 5 + c % 3; }

std::string board_of(int c, int i)
{
    return std::string(1, static_cast<char>('A' + c)) + " " + std::string(i + 1, 'K');
}

// The fixture's phrase files, under folder/h.
void write_phrase_files(const fs::path& folder)
{
    fs::create_directories(folder / "h");
    for (int c = 0; c < category_count; c++) {
        std::vector<std::string> boards;
        for (int i = 0; i < phrases_in(c); i++)
            boards.push_back(board_of(c, i));
        std::ofstream(folder / "h" / ("hh" + std::to_string(c) + ".txt"), std::ios::binary)
            << phrase_file_text(boards);
    }
}

// Brings the bench up on the fixture's files, with the memory on unless asked, as the
// game starts.
void start_with_memory(const fs::path& folder, unsigned seed, int memory = 1)
{
    bench_reset(seed);
    bench_start();
    media_dir = folder.string() + "/";
    keep_played = memory;
    check_phrases();
}

// Plays the stages of a game as the main loop sets them up: a new game forgets only its
// own phrases.
std::vector<std::string> play_games(int games)
{
    std::vector<std::string> stages;
    for (int g = 0; g < games; g++) {
        for (std::vector<std::string>& played : played_phrases)
            played.clear();
        for (int s = 0; s < stage_count; s++) {
            load_phrase();
            stages.push_back(std::to_string(category_index) + " " + phrase);
        }
    }
    return stages;
}

// The state folder and the fixture, in a scratch folder; the variable put back after.
class phrase_memory : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::temp_directory_path() / ("trebulon-memory-" + std::to_string(bench_process_id()));
        fs::remove_all(scratch);
        write_phrase_files(scratch / "media");
        const char* old = std::getenv(bench_state_variable);
        had_xdg = old != nullptr;
        old_xdg = old ? old : "";
        bench_set_env(bench_state_variable, (scratch / "state").u8string().c_str());
    }

    void TearDown() override
    {
        bench_set_env(bench_state_variable, had_xdg ? old_xdg.c_str() : nullptr);
        fs::remove_all(scratch);
    }

    fs::path memory_file() const { return scratch / "state" / bench_state_folder_name / "played-phrases"; }

    // Runs this program once more for a run of games; true when it ended well.
    bool run_program(const std::string& log, int seed, int games)
    {
        return bench_run_self({"--one-run", log, std::to_string(seed), std::to_string(games)});
    }

    fs::path scratch;
    bool had_xdg = false;
    std::string old_xdg;
};

// Four runs of the program, five games each: twenty games, more than any category has
// phrases. Between one phrase and its next appearance, every phrase of its category came.
TEST_F(phrase_memory, no_phrase_again_until_its_category_is_played_through_across_runs)
{
    const std::string log = (scratch / "log").string();
    for (int run = 1; run <= 4; run++)
        ASSERT_TRUE(run_program(log, run, 5)) << "run " << run;
    std::ifstream in(log);
    std::set<std::string> since_afresh[category_count];
    int stages = 0, started_afresh = 0;
    std::string line;
    while (std::getline(in, line)) {
        const int c = line[0] - '0';
        const std::string board = line.substr(2);
        stages++;
        if (since_afresh[c].count(board)) {
            ASSERT_EQ(static_cast<int>(since_afresh[c].size()), phrases_in(c))
                << "stage " << stages << " brings back " << board << " early";
            since_afresh[c].clear();
            started_afresh++;
        }
        since_afresh[c].insert(board);
    }
    EXPECT_EQ(stages, 4 * 5 * stage_count);
    EXPECT_GE(started_afresh, 4) << "categories were played through and started afresh";
}

// A memory that cannot be read or kept: the game plays as a game without one, drawing
// exactly the phrases of the same seed, and a damaged file is kept aside, never lost.
TEST_F(phrase_memory, damaged_or_unwritable_memory_plays_as_if_nothing_was_played)
{
    start_with_memory(scratch / "media", 7, 0);
    const std::vector<std::string> unremembered = play_games(1);

    struct {
        const char* name;
        const char* bytes;  // the memory file's contents; null: none
        bool state_home_is_a_file;
        bool memory_is_a_folder;
        const char* set_aside;  // the name the damaged file is kept under
    } cases[] = {
        {"garbage", "\x01\x02 garbage\xff\n", false, false, "played-phrases.damaged"},
        {"cut short", "trebulon played phrases 1\nshipped 0 0123456789abcdef 01234", false,
         false, "played-phrases.damaged"},
        {"end glued to a line", "trebulon played phrases 1\nshipped 0 0123456789abcdefend\n",
         false, false, "played-phrases.damaged"},
        {"end but no start", "shipped 0 0123456789abcdef\nend\n", false, false,
         "played-phrases.damaged"},
        {"bad category", "trebulon played phrases 1\nshipped 9 0123456789abcdef\nend\n", false,
         false, "played-phrases.damaged"},
        {"state folder unmakeable", nullptr, true, false, nullptr},
        {"file is a folder", nullptr, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch / "state");
        if (c.state_home_is_a_file)
            std::ofstream(scratch / "state") << "x";
        else
            fs::create_directories(scratch / "state" / bench_state_folder_name);
        if (c.bytes)
            std::ofstream(memory_file(), std::ios::binary) << c.bytes;
        if (c.memory_is_a_folder)
            fs::create_directories(memory_file() / "inside");

        testing::internal::CaptureStderr();
        start_with_memory(scratch / "media", 7);
        const std::vector<std::string> stages = play_games(1);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(stages, unremembered);
        int lines = 0;  // the sound libraries may say more of their own
        std::istringstream said_lines(said);
        for (std::string line; std::getline(said_lines, line);)
            lines += line.rfind("trebulon:", 0) == 0;
        EXPECT_EQ(lines, 1) << said;
        if (c.set_aside) {
            std::ifstream kept(scratch / "state" / bench_state_folder_name / c.set_aside, std::ios::binary);
            std::stringstream bytes;
            bytes << kept.rdbuf();
            EXPECT_EQ(bytes.str(), c.bytes);
            EXPECT_TRUE(fs::exists(memory_file())) << "a new memory is begun";
        }
    }
    fs::remove_all(scratch / "state");
}

// A player's own list is remembered apart: playing it leaves the shipped lists' memory
// as it was, and --forget forgets only the list in play.
TEST_F(phrase_memory, own_list_is_remembered_apart)
{
    start_with_memory(scratch / "media", 3);
    play_games(1);
    auto read_memory = [&] {
        std::ifstream in(memory_file(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string shipped = read_memory();

    const fs::path list = scratch / "moje.txt";
    std::ofstream(list) << "[Rzecz]\nKOT\nPIES\nDOM\nLAS\nMOST\nRZEKA\n";
    bench_reset(3);
    bench_start();
    phrase_list_path = list.string();
    keep_played = 1;
    check_phrases();
    play_games(1);
    const std::string both = read_memory();
    EXPECT_EQ(both.substr(0, shipped.size() - 4), shipped.substr(0, shipped.size() - 4));
    EXPECT_GT(both.size(), shipped.size());

    bench_reset(3);
    bench_start();
    phrase_list_path = list.string();
    keep_played = forget_played = 1;
    check_phrases();
    EXPECT_EQ(read_memory(), shipped) << "only the own list is forgotten";
}

// One run of the program: its games' stages appended to the log.
int one_run(const char* log, int seed, int games)
{
    const fs::path folder = fs::path(log).parent_path() / "media";
    start_with_memory(folder, static_cast<unsigned>(seed));
    std::ofstream out(log, std::ios::app);
    for (const std::string& stage : play_games(games))
        out << stage << "\n";
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--one-run") == 0)
        return one_run(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
