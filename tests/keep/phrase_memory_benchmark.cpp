// Not a test: prints what the memory of played phrases costs with lists of 200 phrases
// a category: the start-up check with a memory of 199 phrases a category read, and one
// stage's draw when only one phrase of the drawn category is left.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench.h"
#include "phrasebook/phrase_file.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"

namespace fs = std::filesystem;

static const char letters[] = "ABCDEFGHIJKLMNOPRSTUWYZ";

// Phrase i of category c: its letter, then two letters that tell i apart.
static std::string board_of(int c, int i)
{
    return std::string(1, letters[c]) + " " + letters[i / 23] + letters[i % 23];
}

static double milliseconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("trebulon-memory-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "h");
    fs::create_directories(folder / "state" / "trebulon");
    setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    std::string memory = "trebulon played phrases 1\n";
    for (int c = 0; c < category_count; c++) {
        std::vector<std::string> boards;
        memory += "shipped " + std::to_string(c);
        for (int i = 0; i < 200; i++) {
            boards.push_back(board_of(c, i));
            if (i > 0)
                memory += " " + phrase_hash(board_of(c, i));
        }
        memory += "\n";
        std::ofstream(folder / "h" / ("hh" + std::to_string(c) + ".txt"), std::ios::binary)
            << phrase_file_text(boards);
    }
    std::ofstream(folder / "state" / "trebulon" / "played-phrases") << memory << "end\n";

    bench_reset(1);
    bench_start();
    media_dir = folder.string() + "/";
    keep_played = 1;
    auto start = std::chrono::steady_clock::now();
    check_phrases();
    const double check = milliseconds_since(start);

    // The same draws without the memory, for the reveal's and the loader's own share.
    keep_played = 0;
    for (std::vector<std::string>& hashes : remembered_phrases)
        hashes.clear();
    start = std::chrono::steady_clock::now();
    for (int s = 0; s < 8; s++)
        load_phrase();
    const double without = milliseconds_since(start) / 8;
    keep_played = 1;

    const int stages = 8;
    double longest = 0, total = 0;
    for (int s = 0; s < stages; s++) {
        for (std::vector<std::string>& played : played_phrases)
            played.clear();
        // Every category has only its first phrase left.
        for (int c = 0; c < category_count; c++) {
            remembered_phrases[c].clear();
            for (int i = 1; i < 200; i++)
                remembered_phrases[c].push_back(phrase_hash(board_of(c, i)));
        }
        start = std::chrono::steady_clock::now();
        load_phrase();
        const double ms = milliseconds_since(start);
        total += ms;
        longest = ms > longest ? ms : longest;
        if (phrase != board_of(category_index, 0))
            std::printf("the draw missed the one phrase left\n");
    }
    std::printf("start-up check of 8 lists of 200 phrases with a memory of 1592 read: %.2f ms\n", check);
    std::printf("a stage's draw with one phrase of 200 left in its category: %.2f ms mean, %.2f ms "
                "longest of %d; %.2f ms without the memory (the reveal on the bench in both)\n",
                total / stages, longest, stages, without);
    fs::remove_all(folder);
    return 0;
}
