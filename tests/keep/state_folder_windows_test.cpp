// Tests of the state folder on Windows: it lies in %LOCALAPPDATA%\Trebulon\, a path
// with Polish letters in it works as any other, a file is replaced whole, and a file
// that cannot be replaced leaves the old one standing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_system.h"
#include "keep/state_folder.h"
#include "system/system.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder named as a Polish player's might be, with LOCALAPPDATA put back
// afterwards.
class state_folder_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::temp_directory_path() / system_path("Łukasz-" + std::to_string(bench_process_id()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const char* old = std::getenv("LOCALAPPDATA");
        had = old != nullptr;
        saved = old ? old : "";
    }

    void TearDown() override
    {
        bench_set_env("LOCALAPPDATA", had ? saved.c_str() : nullptr);
        fs::remove_all(scratch);
    }

    std::string text(const fs::path& path) const { return system_text(path); }

    fs::path scratch;
    bool had = false;
    std::string saved;
};

TEST_F(state_folder_test, folder_is_trebulon_in_local_app_data_and_is_made)
{
    bench_set_env("LOCALAPPDATA", text(scratch / "AppData" / "Local").c_str());
    const std::string folder = state_folder();
    EXPECT_EQ(folder, text(scratch / "AppData" / "Local") + "\\Trebulon\\");
    EXPECT_TRUE(fs::is_directory(system_path(folder)));

    // A file where the folder must go: no folder, and the game plays on.
    std::ofstream(scratch / "plik") << "x";
    bench_set_env("LOCALAPPDATA", text(scratch / "plik").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(state_folder(), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot make the state folder"), std::string::npos) << said;
}

TEST_F(state_folder_test, write_replaces_and_read_gives_back_under_a_polish_name)
{
    const std::string path = text(scratch / "Koło" / "zapis gry.txt");
    fs::create_directories(scratch / "Koło");
    std::string bytes("jeden\0dwa\r\nżółw\n", 19);
    ASSERT_TRUE(write_state_file(path, "stara treść, dłuższa od nowej"));
    ASSERT_TRUE(write_state_file(path, bytes));
    std::string read;
    ASSERT_TRUE(read_state_file(path, &read));
    EXPECT_EQ(read, bytes);
    int names = 0;
    for (const auto& entry : fs::directory_iterator(scratch / "Koło")) {
        EXPECT_EQ(system_text(entry.path().filename()), "zapis gry.txt");
        names++;
    }
    EXPECT_EQ(names, 1) << "no new file is left behind";
    EXPECT_FALSE(read_state_file(text(scratch / "brak"), &read));
}

TEST_F(state_folder_test, failed_write_leaves_the_old_file_and_damaged_files_are_set_aside)
{
    const std::string path = text(scratch / "zapis");
    ASSERT_TRUE(write_state_file(path, "stary"));

    // A folder stands in the file's place, so the rename fails; the folder itself is gone.
    fs::create_directories(scratch / "zajęte" / "w środku");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(write_state_file(text(scratch / "zajęte"), "nowy"));
    EXPECT_FALSE(write_state_file(text(scratch / "nie ma" / "zapis"), "nowy"));
    testing::internal::GetCapturedStderr();
    std::string read;
    ASSERT_TRUE(read_state_file(path, &read));
    EXPECT_EQ(read, "stary");

    // Set aside twice: the second never renames over the first.
    testing::internal::CaptureStderr();
    set_state_file_aside(path);
    ASSERT_TRUE(write_state_file(path, "drugi"));
    set_state_file_aside(path);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read_state_file(path + ".damaged", &read));
    EXPECT_EQ(read, "stary");
    ASSERT_TRUE(read_state_file(path + ".damaged.1", &read));
    EXPECT_EQ(read, "drugi");
    EXPECT_FALSE(system_exists(path));
}

}  // namespace
