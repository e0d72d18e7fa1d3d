// Tests of the state folder: where it is, when there is none, and writes that fail
// leaving the old file standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "keep/state_folder.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder, with HOME and XDG_STATE_HOME put back as they were afterwards.
class state_folder_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::temp_directory_path() / ("trebulon-keep-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        keep("HOME", home);
        keep("XDG_STATE_HOME", xdg);
    }

    void TearDown() override
    {
        put_back("HOME", home);
        put_back("XDG_STATE_HOME", xdg);
        fs::remove_all(scratch);
    }

    static void keep(const char* name, std::pair<bool, std::string>& saved)
    {
        const char* value = std::getenv(name);
        saved = {value != nullptr, value ? value : ""};
    }

    static void put_back(const char* name, const std::pair<bool, std::string>& saved)
    {
        if (saved.first)
            setenv(name, saved.second.c_str(), 1);
        else
            unsetenv(name);
    }

    static void set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    // Every name in the folder, sorted, one a line.
    std::string listing(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names)
            text += name + "\n";
        return text;
    }

    fs::path scratch;
    std::pair<bool, std::string> home, xdg;
};

// Where the folder is, or that there is none, for each setting of the two variables.
// "@" stands for the scratch folder; "file" is a plain file where a folder must go.
TEST_F(state_folder_test, folder_follows_the_variables)
{
    std::ofstream(scratch / "file") << "x";
    struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"@/state", "@/home", "@/state/trebulon/"},
        {nullptr, "@/home", "@/home/.local/state/trebulon/"},
        {"", "@/home", "@/home/.local/state/trebulon/"},
        {"relative/state", "@/home", "@/home/.local/state/trebulon/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"@/file", "@/home", ""},
        {"@/file/below", "@/home", ""},
        {nullptr, "@/file", ""},
    };
    for (const auto& c : cases) {
        auto expand = [&](const char* text) -> std::string {
            std::string s = text;
            if (!s.empty() && s[0] == '@')
                s = scratch.string() + s.substr(1);
            return s;
        };
        const std::string x = c.xdg ? expand(c.xdg) : "", h = c.home ? expand(c.home) : "";
        set("XDG_STATE_HOME", c.xdg ? x.c_str() : nullptr);
        set("HOME", c.home ? h.c_str() : nullptr);
        const std::string folder = state_folder();
        EXPECT_EQ(folder, expand(c.folder)) << (c.xdg ? c.xdg : "(unset)") << " "
                                            << (c.home ? c.home : "(unset)");
        if (!folder.empty()) {
            EXPECT_TRUE(fs::is_directory(folder));
        }
    }
}

// A write replaces the old file whole and leaves nothing else in the folder; a read
// gives back every byte, a missing file none.
TEST_F(state_folder_test, write_replaces_and_read_gives_back)
{
    const std::string path = (scratch / "kept").string();
    std::string bytes("one\0two\n", 8);
    ASSERT_TRUE(write_state_file(path, "old contents, longer than the new"));
    ASSERT_TRUE(write_state_file(path, bytes));
    std::string read;
    ASSERT_TRUE(read_state_file(path, &read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(listing(scratch), "kept\n");
    EXPECT_FALSE(read_state_file((scratch / "missing").string(), &read));
    EXPECT_FALSE(read_state_file(scratch.string(), &read)) << "a folder is no file";
}

// Writes that fail: the old file stands as it was, and no new file is left behind.
TEST_F(state_folder_test, failed_write_leaves_the_old_file)
{
    const std::string path = (scratch / "kept").string();
    ASSERT_TRUE(write_state_file(path, "old"));

    // The disk fills up half way through the new file.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_FALSE(write_state_file(path, std::string(100, 'n')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    // A folder stands in the file's place, so the rename fails.
    const std::string blocked = (scratch / "blocked").string();
    fs::create_directories(scratch / "blocked" / "inside");
    EXPECT_FALSE(write_state_file(blocked, "new"));

    // The folder itself is gone.
    EXPECT_FALSE(write_state_file((scratch / "gone" / "kept").string(), "new"));

    std::string read;
    ASSERT_TRUE(read_state_file(path, &read));
    EXPECT_EQ(read, "old");
    EXPECT_TRUE(fs::is_directory(scratch / "blocked" / "inside"));
    EXPECT_EQ(listing(scratch), "blocked\nkept\n");
}

// A damaged file is renamed aside, never over an older damaged one, and never deleted.
TEST_F(state_folder_test, set_aside_keeps_every_damaged_file)
{
    const std::string path = (scratch / "kept").string();
    for (const char* contents : {"first", "second", "third"}) {
        std::ofstream(path) << contents;
        set_state_file_aside(path);
    }
    EXPECT_EQ(listing(scratch), "kept.damaged\nkept.damaged.1\nkept.damaged.2\n");
    std::string read;
    ASSERT_TRUE(read_state_file(path + ".damaged.2", &read));
    EXPECT_EQ(read, "third");
    set_state_file_aside(path);  // nothing there: only a line on stderr
    EXPECT_EQ(listing(scratch), "kept.damaged\nkept.damaged.1\nkept.damaged.2\n");
}

}  // namespace
