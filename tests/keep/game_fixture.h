// A game to keep for the tests of the state folder's game in progress: a state folder
// of the test's own in XDG_STATE_HOME (LOCALAPPDATA on Windows), never the player's, and a stage with a phrase.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench.h"
#include "bench_system.h"
#include "game/saved_game.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace fs = std::filesystem;

class kept_game : public ::testing::Test {
protected:
    fs::path home;

    void SetUp() override
    {
        home = fs::temp_directory_path() / ("trebulon-state-" + std::to_string(bench_process_id()));
        fs::remove_all(home);
        fs::create_directories(home);
        bench_set_env(bench_state_variable, home.u8string().c_str());
        bench_reset(7);
        bench_start();
    }

    void TearDown() override
    {
        shut_down();
        fs::remove_all(home);
    }

    fs::path file() const { return home / bench_state_folder_name / saved_game_file_name; }

    // Stage 2 set up, with its phrase's first letter uncovered and a consonant owed.
    std::string good_text()
    {
        stage = 2;
        score[0][1] = 900;
        load_phrase();
        stage_prepared = 1;
        const int key = key_of_code(phrase.find_first_not_of(' ') == std::string::npos
                                        ? 'A'
                                        : phrase[phrase.find_first_not_of(' ')]);
        for (int k = 1; k <= static_cast<int>(phrase.size()); k++)
            if (key_of_code(phrase[k - 1]) == key)
                cell_kind[k] = 2, cell_letter[k] = key, remaining_phrase[k - 1] = '-';
        letter_used[key] = 1;
        player = 1;
        score[1][2] = 300;
        wheel_angle = 36;
        prize = 300;
        letters_enabled = wheel_locked = 1;
        consonants_left = 3;
        return saved_game_text(take_saved_game());
    }
};

// The text with its line starting with name replaced (or removed, when line is empty).
inline std::string with_line(const std::string& text, const std::string& name, const std::string& line)
{
    std::istringstream in(text);
    std::string out, each;
    while (std::getline(in, each)) {
        if (each.compare(0, name.size() + 1, name + " ") == 0) {
            if (!line.empty())
                out += line + "\n";
        } else {
            out += each + "\n";
        }
    }
    return out;
}

