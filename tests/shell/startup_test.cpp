// Start-up and shutdown: every media file, and the failures that end the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>


#include "bench.h"
#include "bench_system.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace fs = std::filesystem;

// The table's pointers lead to the globals that hold the loaded objects, so it serves twice: after
// start_up each entry must reach an object, and after shut_down those same globals must be null
// again.
TEST(startup, loads_every_media_file_and_shut_down_releases_them)
{
    bench_reset();
    start_up();
    for (int i = 0; i < media_file_count; i++) {
        const media_file& file = media_files[i];
        // An entry need not have all three pointers, so each is tested before it is followed.
        bool loaded = (file.picture && *file.picture) || (file.font && *file.font) ||
                      (file.sample && *file.sample);
        EXPECT_TRUE(loaded) << file.name;
    }
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(al_get_bitmap_width(canvas), 800);
    EXPECT_EQ(al_get_bitmap_height(spare_canvas), 600);
    EXPECT_EQ(wheel_width, al_get_bitmap_width(wheel_image));
    EXPECT_EQ(wheel_height, al_get_bitmap_height(wheel_image));
    // The keying: magenta and black became fully transparent.
    unsigned char r, g, b, a;
    al_unmap_rgba(al_get_pixel(table_image, 5, 5), &r, &g, &b, &a);
    EXPECT_EQ(a, 0);
    al_unmap_rgba(al_get_pixel(wheel_image, 0, 0), &r, &g, &b, &a);
    EXPECT_EQ(a, 0);

    shut_down();
    EXPECT_EQ(canvas, nullptr);
    for (int i = 0; i < media_file_count; i++) {
        const media_file& file = media_files[i];
        EXPECT_TRUE((!file.picture || !*file.picture) && (!file.font || !*file.font) &&
                    (!file.sample || !*file.sample)) << file.name;
    }
}

// A copy of the media folder with one file left out or spoilt.
static std::string broken_media(const char* name, bool spoil)
{
    locate_media();
    // media_dir ends in a slash, so parent_path only strips that: "/a/media/" gives "/a/media",
    // not "/a".
    fs::path from = fs::path(media_dir).parent_path();
    fs::path to = fs::temp_directory_path() /
                  ("trebulon-media-" + std::to_string(bench_process_id()) + "-" + std::string(name));
    // A folder left by an interrupted run has to go first, because fs::copy reports an error on
    // files that already exist.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    fs::remove(to / name);
    if (spoil) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the caller starts the game.
        std::ofstream(to / name, std::ios::binary) << "not what it says it is";
    }
    return to.string() + "/";
}

// Each file is tried twice, left out and spoilt. If start_up returns normally, message stays empty
// and the search for the name fails, so a bad file that goes unnoticed fails the test too.
TEST(startup, a_missing_or_unreadable_file_stops_the_game_naming_it)
{
    for (int i = 0; i < media_file_count; i++) {
        for (bool spoil : {false, true}) {
            const char* name = media_files[i].name;
            bench_reset();
            std::string folder = broken_media(name, spoil);
            media_dir = folder;
            std::string message;
            try {
                start_up();
            } catch (const bench_failure& failure) {
                message = failure.message;
            }
            EXPECT_NE(message.find(name), std::string::npos)
                << name << (spoil ? " spoilt" : " missing") << ": " << message;
            // Start-up broke off partway, so shut_down has to cope with objects that were never
            // loaded.
            shut_down();
            fs::remove_all(folder);
        }
    }
}

TEST(startup, no_display_stops_the_game_with_a_message)
{
    bench_reset();
    bench_refuse_display(true);
    try {
        start_up();
        // Without this line a start_up that returned normally would pass, since the other check
        // sits in the catch block.
        ADD_FAILURE() << "start-up went on without a display";
    } catch (const bench_failure& failure) {
        EXPECT_NE(failure.message.find("display"), std::string::npos) << failure.message;
    }
    shut_down();
}

// No bench_reset stands between the two rounds, so the second start_up works on what shut_down
// left behind.
TEST(startup, a_second_start_up_after_shut_down_works_like_the_first)
{
    bench_reset();
    start_up();
    shut_down();
    start_up();
    EXPECT_NE(sprite_sheet, nullptr);
    EXPECT_NE(snd_take1, nullptr);
    shut_down();
}

// The media folder beside the executable wins; an installed tree keeps it under
// share/games/trebulon of the same prefix; with neither, the message names both places.
TEST(startup, finds_the_media_beside_the_game_or_in_its_installed_tree)
{
    fs::path root = fs::temp_directory_path() / ("trebulon-prefix-" + std::to_string(bench_process_id()));
    // The empty last part makes the path end in a separator, as the results of find_media_dir do.
    std::string games = (root / "games" / "").string();
    std::string beside = (root / "games" / "media" / "").string();
    std::string installed = (root / "share" / "games" / "trebulon" / "").string();
    struct {
        bool has_beside, has_installed;
        std::string found;  // empty: none is found
    } cases[] = {
        {true, true, beside},
        {false, true, installed},
        {true, false, beside},
        {false, false, ""},
    };
    for (const auto& c : cases) {
        // A media folder made for one case must not be found in the next.
        fs::remove_all(root);
        fs::create_directories(games);
        if (c.has_beside)
            fs::create_directories(beside);
        if (c.has_installed)
            fs::create_directories(installed);
        bench_reset();
        std::string found, message;
        try {
            found = find_media_dir(games);
        } catch (const bench_failure& failure) {
            message = failure.message;
        }
        // A thrown failure leaves found empty, which matches only the last case.
        EXPECT_EQ(found, c.found);
        if (c.found.empty()) {
            EXPECT_NE(message.find(beside), std::string::npos) << message;
            EXPECT_NE(message.find(installed), std::string::npos) << message;
        }
    }
    fs::remove_all(root);
}
