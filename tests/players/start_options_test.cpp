// The options that end at once or change how the game starts: --version, --fullscreen,
// --new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench.h"
#include "game/options.h"
#include "shell/state.h"

// Reads the options as the game's entry does; returns the status, stdout in *out.
static int read_args(std::vector<std::string> args, std::string* out)
{
    bench_reset();
    args.insert(args.begin(), "trebulon");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    testing::internal::CaptureStdout();
    int status = read_options(static_cast<int>(argv.size()), argv.data());
    *out = testing::internal::GetCapturedStdout();
    return status;
}

TEST(start_options, version_help_and_fullscreen)
{
    std::string out;
    EXPECT_EQ(read_args({"--version"}, &out), 0);
    EXPECT_EQ(out, "trebulon " PROJECT_VERSION "\n");

    EXPECT_EQ(read_args({"--help"}, &out), 0);
    EXPECT_NE(out.find("--version"), std::string::npos);
    EXPECT_NE(out.find("--fullscreen"), std::string::npos);
    EXPECT_NE(out.find("--new"), std::string::npos);

    // Full screen is the switch F11 makes, made before the window opens.
    EXPECT_EQ(read_args({"--fullscreen", "--computer", "3"}, &out), -1);
    EXPECT_EQ(fullscreen_switch, 1);
    EXPECT_EQ(computer_seat[2], 1);
    EXPECT_EQ(read_args({}, &out), -1);
    EXPECT_EQ(fullscreen_switch, 0);

    // --new: no question about an interrupted game.
    EXPECT_EQ(start_new_game_only, 0);
    EXPECT_EQ(read_args({"--new", "--fullscreen"}, &out), -1);
    EXPECT_EQ(start_new_game_only, 1);
    // The bench keeps no game in progress unless a test asks it to.
    EXPECT_EQ(keep_game, 0);

    // None takes a value.
    EXPECT_EQ(read_args({"--fullscreen", "1"}, &out), 2);
    EXPECT_EQ(read_args({"--new", "1"}, &out), 2);
}
