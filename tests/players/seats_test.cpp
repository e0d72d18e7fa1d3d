// The options that seat the computer players: which seats, at which level, and the
// values refused with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench.h"
#include "game/options.h"
#include "shell/state.h"

TEST(computer_seats, the_options_seat_the_computer_and_refuse_bad_values)
{
    struct {
        std::vector<std::string> args;
        int status;        // -1: the game is played
        const char* seats; // computer_seat of the three seats, then computer_latwy
    } cases[] = {
        {{}, -1, "000000"},
        {{"--computer", "3"}, -1, "001000"},
        {{"--computer", "2,3"}, -1, "011000"},
        {{"--computer", "3,1,2"}, -1, "111000"},
        {{"--computer", "2,3", "--level", "latwy"}, -1, "011111"},
        {{"--level", "łatwy", "--computer", "1"}, -1, "100111"},
        {{"--computer", "1", "--level", "trudny"}, -1, "100000"},
        {{"--computer", "0"}, 2, "000000"},
        {{"--computer", "4"}, 2, "000000"},
        {{"--computer", "2,2"}, 2, "000000"},
        {{"--computer", "2,"}, 2, "000000"},
        {{"--computer", ",2"}, 2, "000000"},
        {{"--computer", "23"}, 2, "000000"},
        {{"--computer", ""}, 2, "000000"},
        {{"--computer"}, 2, "000000"},
        {{"--level", "sredni"}, 2, "000000"},
        // A level with no computer to play at it is a mistake, refused as the others are.
        {{"--level", "trudny"}, 2, "000000"},
        {{"--level", "latwy"}, 2, "000111"},
    };
    for (auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " " + arg;
        SCOPED_TRACE("trebulon" + shown);
        bench_reset();
        std::vector<std::string> args = {"trebulon"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        EXPECT_EQ(read_options(static_cast<int>(argv.size()), argv.data()), c.status);
        std::string seats;
        for (int p = 0; p < player_count; p++)
            seats += static_cast<char>('0' + computer_seat[p]);
        for (int p = 0; p < player_count; p++)
            seats += static_cast<char>('0' + computer_latwy[p]);
        EXPECT_EQ(seats, c.seats);
    }
}
