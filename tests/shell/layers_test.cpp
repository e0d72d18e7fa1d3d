// Every include points down: the folders of src stand in layers, and a file may include
// its own folder's headers and those of the layers below it, never one above; nor may
// the headers of one folder include each other in a circle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layers, bottom first. The base is below everything and the tools share it, and
// beside it where the game meets the operating system; the game's loop sits on top.
// Folders of one layer do not include each other.
const std::map<std::string, int> layer_of = {
    {"base", 0}, {"system", 0},
    {"phrasebook", 1}, {"keep", 1},
    {"shell", 2},
    {"wheel", 3}, {"phones", 3},
    {"puzzle", 4},
    {"screens", 5},
    {"brain", 6},
    {"players", 7},
    {"game", 8},
};

// The folders the tools may include: the ones they share with the game.
const std::set<std::string> tool_folders = {"base", "phrasebook"};

// The project's own includes of a file, as written ("shell/state.h").
std::vector<std::string> includes_of(const fs::path& file)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+/[A-Za-z0-9_.]+)\")");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, include))
            found.push_back(match[1]);
    return found;
}

bool is_source(const fs::path& p)
{
    return p.extension() == ".h" || p.extension() == ".cpp";
}

}  // namespace

TEST(layers, every_include_of_the_game_points_down)
{
    const fs::path src = fs::path(SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!is_source(entry.path()))
            continue;
        const std::string folder = fs::relative(entry.path(), src).begin()->string();
        ASSERT_TRUE(layer_of.count(folder)) << "src/" << folder << " has no layer: give it one here";
        files++;
        for (const std::string& header : includes_of(entry.path())) {
            const std::string to = header.substr(0, header.find('/'));
            if (to == folder)
                continue;
            ASSERT_TRUE(layer_of.count(to)) << entry.path() << " includes " << header;
            EXPECT_LT(layer_of.at(to), layer_of.at(folder))
                << "src/" << folder << "/" << entry.path().filename().string() << " includes "
                << header << ", which does not lie below it";
        }
    }
    EXPECT_GT(files, 40);
}

TEST(layers, the_tools_include_only_what_they_share_with_the_game)
{
    const fs::path tools = fs::path(SOURCE_DIR) / "tools";
    for (const auto& entry : fs::recursive_directory_iterator(tools)) {
        if (!is_source(entry.path()))
            continue;
        for (const std::string& header : includes_of(entry.path()))
            EXPECT_TRUE(tool_folders.count(header.substr(0, header.find('/'))))
                << entry.path().filename() << " includes " << header;
    }
}

// Within a folder the layers say nothing, so the headers are followed one by one.
TEST(layers, no_header_includes_itself_in_a_circle)
{
    const fs::path src = fs::path(SOURCE_DIR) / "src";
    std::map<std::string, std::vector<std::string>> graph;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.path().extension() == ".h")
            graph[fs::relative(entry.path(), src).generic_string()] = includes_of(entry.path());
    std::map<std::string, int> mark;  // 1 on the path being followed, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> follow = [&](const std::string& header) {
        if (mark[header] == 2)
            return;
        path.push_back(header);
        if (mark[header] == 1) {
            std::string circle;
            for (const std::string& h : path)
                circle += (circle.empty() ? "" : " -> ") + h;
            ADD_FAILURE() << "a circle of includes: " << circle;
            path.pop_back();
            return;
        }
        mark[header] = 1;
        for (const std::string& next : graph[header])
            follow(next);
        mark[header] = 2;
        path.pop_back();
    };
    for (const auto& node : graph)
        follow(node.first);
    EXPECT_GT(graph.size(), 15u);
}
