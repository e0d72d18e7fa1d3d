// Only the platform layer may read input, sleep, flip, play, open displays or seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// Reads every .cpp file under src except platform_live.cpp as plain text and fails for each listed
// call name found in it. Headers are not searched, and a name in a comment or string counts too.
TEST(seam, platform_calls_stay_in_the_platform_layer)
{
    // Matching is by substring, so "exit(" also catches atexit(.
    const char* calls[] = {
        "al_get_mouse_state", "al_get_keyboard_state", "al_rest(", "al_flip_display",
        "al_play_sample", "al_create_display", "al_destroy_display", "srand(", "exit(",
        "al_get_backbuffer", "al_set_target_backbuffer",
    };
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "platform_live.cpp")
            continue;
        files++;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const char* call : calls)
            EXPECT_EQ(text.str().find(call), std::string::npos)
                << entry.path().filename() << " calls " << call << " itself";
    }
    // Guards against passing because hardly any files were scanned.
    EXPECT_GT(files, 10);
}
