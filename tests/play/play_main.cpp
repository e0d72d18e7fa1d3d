// The entry of the programs of whole games: their own flags first, GoogleTest's after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "play.h"

const char* flag_value(const char* arg, const char* name)
{
    const size_t length = std::strlen(name);
    return std::strncmp(arg, name, length) == 0 && arg[length] == '=' ? arg + length + 1 : nullptr;
}

int run_play_tests(int argc, char** argv, const char* games_variable, int& games,
                   const std::function<bool(const char* arg)>& take_flag)
{
    if (const char* asked = std::getenv(games_variable))
        games = std::atoi(asked);
    std::vector<char*> rest;
    for (int i = 0; i < argc; i++) {
        if (const char* value = flag_value(argv[i], "--games"))
            games = std::atoi(value);
        else if (i == 0 || !take_flag(argv[i]))
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);  // argv ends with a null, and GoogleTest moves it along
    testing::InitGoogleTest(&count, rest.data());
    return RUN_ALL_TESTS();
}
