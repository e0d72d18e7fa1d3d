// The game in progress in the state folder: refused files set aside, a folder that cannot
// be written, a write after each change only, the file removed at the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_fixture.h"
#include "game/kept_game.h"

// A refused file is renamed, never deleted, with one line on stderr, and a new game
// begins; a good one is read and offered.
TEST_F(kept_game, a_refused_file_is_set_aside_and_a_good_one_is_kept_for_the_question)
{
    const std::string good = good_text();
    fs::create_directories(file().parent_path());
    for (const std::string& text : {with_line(good, "stage", "stage 9"), good.substr(0, 100)}) {
        std::ofstream(file(), std::ios::binary) << text;
        keep_game = 1;
        testing::internal::CaptureStderr();
        read_kept_game();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(kept_game_text, "");
        EXPECT_EQ(keep_game, 1);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(saved_game_file_name), std::string::npos) << said;
        int aside = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(file().parent_path()))
            aside += entry.path().filename().string().rfind(saved_game_file_name, 0) == 0;
        EXPECT_GE(aside, 1) << "the file was deleted, not set aside";
        for (const fs::directory_entry& entry : fs::directory_iterator(file().parent_path()))
            fs::remove(entry.path());
    }
    std::ofstream(file(), std::ios::binary) << good;
    read_kept_game();
    EXPECT_EQ(kept_game_text, good);
}

// A state folder that cannot be made (a file stands where it would be) costs one line,
// and the game plays on without keeping anything.
TEST_F(kept_game, an_unwritable_folder_costs_one_line_and_the_game_plays_on)
{
    good_text();
    std::ofstream(home / bench_state_folder_name) << "a file, not a folder";
    keep_game = 1;
    testing::internal::CaptureStderr();
    read_kept_game();
    for (int pass = 0; pass < 5; pass++) {
        score[1][2] += 100;
        keep_game_after_pass();
        finish_keeping();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(keep_game, 0);
    EXPECT_EQ(kept_game_writes, 0);
}

// A write only after a change, and the results remove the file.
TEST_F(kept_game, written_after_a_change_only_and_removed_at_the_results)
{
    good_text();
    keep_game = 1;
    read_kept_game();
    keep_game_after_pass();
    keep_game_after_pass();
    finish_keeping();
    EXPECT_EQ(kept_game_writes, 1);
    ASSERT_TRUE(fs::exists(file()));
    score[1][2] += 100;
    keep_game_after_pass();
    EXPECT_EQ(kept_game_writes, 2);
    // Escape held at a pass's end: that pass is not kept.
    score[1][2] += 100;
    set_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE);
    keep_game_after_pass();
    EXPECT_EQ(kept_game_writes, 2);
    keyboard_state = ALLEGRO_KEYBOARD_STATE{};
    stage = stage_count + 1;
    keep_game_after_pass();
    finish_keeping();
    EXPECT_FALSE(fs::exists(file()));
}

namespace {

tape_step hold(double seconds, int x, int y, int buttons, std::vector<int> keys = {})
{
    return {seconds, x, y, buttons, keys, {}};
}

// The pointer onto a spot, the primary button down there for a tenth of a second, then up.
std::vector<tape_step> click(int x, int y)
{
    return {hold(0.1, x, y, 0), hold(0.1, x, y, 1), hold(0.2, x, y, 0)};
}

// Runs the game from start-up until its input tape runs out; true when it ended by
// itself instead (Escape).
bool run_to_tape_end()
{
    try {
        bench_run_game();
    } catch (const bench_tape_end&) {
        return false;
    }
    return true;
}

}  // namespace

// After the title the question is asked when a game was kept: Enter, or a click on its
// answer, brings the game back; N, or a click on the other answer, begins a new one;
// --new does not ask.
TEST_F(kept_game, the_question_after_the_title_and_its_answers)
{
    const std::string good = good_text();
    const saved_game kept = take_saved_game();
    shut_down();
    struct answer {
        const char* what;
        std::vector<tape_step> tape;
        bool resumed;
        bool new_only = false;
    };
    const int yes_x = 300, no_x = 500, answer_y = 320;
    const std::vector<int> enter = {ALLEGRO_KEY_ENTER};
    const std::vector<answer> answers = {
        {"Enter", {hold(0.2, 0, 0, 0, enter), hold(0.2, 0, 0, 0)}, true},
        {"N", {hold(0.2, 0, 0, 0, {ALLEGRO_KEY_N}), hold(0.2, 0, 0, 0)}, false},
        {"a click on yes", click(yes_x, answer_y), true},
        {"a click on a new game", click(no_x, answer_y), false},
        {"Enter after --new", {hold(0.2, 0, 0, 0, enter), hold(0.2, 0, 0, 0)}, false, true},
        {"a click beside the answers", click(400, 200), false},
    };
    for (const answer& a : answers) {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << good;
        bench_reset(3);
        bench_skip_pixels(true);
        keep_game = 1;
        start_new_game_only = a.new_only;
        for (const tape_step& step : a.tape)
            bench_hold(step.seconds, step.x, step.y, step.buttons, step.keys);
        EXPECT_FALSE(run_to_tape_end()) << a.what;
        if (std::string(a.what) == "a click beside the answers") {
            // Still asking: nothing was set up, nothing written.
            EXPECT_EQ(stage_prepared, 0) << a.what;
            EXPECT_EQ(kept_game_writes, 0) << a.what;
        } else if (a.resumed) {
            EXPECT_EQ(stage, kept.stage) << a.what;
            EXPECT_EQ(phrase, kept.phrase) << a.what;
            EXPECT_EQ(player, kept.player) << a.what;
            EXPECT_EQ(std::memcmp(score, kept.score, sizeof score), 0) << a.what;
            EXPECT_EQ(std::memcmp(cell_kind, kept.cell_kind, sizeof cell_kind), 0) << a.what;
            EXPECT_EQ(std::memcmp(letter_used, kept.letter_used, sizeof letter_used), 0) << a.what;
            EXPECT_EQ(wheel_angle, kept.wheel_angle) << a.what;
            EXPECT_EQ(letters_enabled * 10 + wheel_locked, 11) << a.what;
        } else {
            EXPECT_EQ(stage, 1) << a.what;
            EXPECT_EQ(stage_prepared, 1) << a.what;
            EXPECT_EQ(score[0][1], 0) << a.what;
            EXPECT_EQ(wheel_angle, 0) << a.what;
            // The new game's first pass replaced the kept one.
            finish_keeping();
            std::ifstream in(file(), std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(now.find("\nstage 1\n"), std::string::npos) << a.what << ":\n" << now;
        }
        shut_down();
    }
}

// Escape stops the wheel at once wherever it is, and the turn rules apply whatever field
// is under the marker then; that pass is not kept, so the file holds the table before
// the spin.
TEST_F(kept_game, a_spin_cut_short_by_escape_is_not_kept)
{
    shut_down();
    bench_reset(5);
    bench_skip_pixels(true);
    keep_game = 1;
    bench_hold(4.0, 702, 470, 0);
    bench_hold(0.3, 702, 470, 1);
    bench_hold(0.5, 702, 470, 0);
    bench_hold(2.0, 702, 470, 0, {ALLEGRO_KEY_ESCAPE});
    EXPECT_TRUE(run_to_tape_end());
    EXPECT_GE(kept_game_writes, 1);
    const std::string kept = saved_game_text(take_saved_game());
    std::ifstream in(file(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text, kept) << "the spin changed nothing";
    EXPECT_NE(text.find("\nwheel_angle 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nturn 0 0 0 0\n"), std::string::npos) << text;
    saved_game game;
    EXPECT_EQ(read_saved_game(text, game), nullptr) << text;
}
