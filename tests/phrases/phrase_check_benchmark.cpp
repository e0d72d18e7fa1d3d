// Not a test: prints what checking the phrase files at start-up costs, for the shipped
// files and for a 10 MB phrase file, and what one stage's draw from the big file costs.
#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using seconds = std::chrono::duration<double>;

// Milliseconds that running f takes, the best of a few runs.
template <typename F>
static double best_ms(F f)
{
    double best = 1e9;
    for (int run = 0; run < 5; run++) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double ms = seconds(std::chrono::steady_clock::now() - start).count() * 1000;
        best = ms < best ? ms : best;
    }
    return best;
}

// About 10 MB of good, mostly different phrase lines of 20 to 48 cells.
static std::string big_phrase_file()
{
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < 10u << 20) {
        const int length = 20 + random() % 29;
        for (int i = 0; i < length; i++)
            bytes += scramble_char(i % 7 == 6 ? ' ' : key_alphabet[random() % letter_count]);
        bytes += '\n';
    }
    return bytes;
}

int main()
{
    const fs::path big = fs::temp_directory_path() / "trebulon-benchmark-hh0.txt";
    std::ofstream(big, std::ios::binary) << big_phrase_file();

    double shipped = best_ms([] {
        for (int c = 0; c < category_count; c++)
            check_phrase_file(std::string(PHRASE_MEDIA_DIR) + "/" + phrase_file_stem +
                              std::to_string(c) + phrase_file_suffix);
    });
    phrase_file_verdict verdict;
    double checked = best_ms([&] { verdict = check_phrase_file(big.string()); });
    // One stage's draw: both of the loader's passes, the chosen line near the end.
    int count = 0;
    double drawn = best_ms([&] {
        std::ifstream first(big, std::ios::binary);
        count_line_reads(first, count);
        std::ifstream second(big, std::ios::binary);
        std::string line;
        int number;
        read_chosen_line(second, count, count - 2, line, number);
    });
    std::printf("start-up check of the 8 shipped phrase files: %.2f ms\n", shipped);
    std::printf("start-up check of a %.1f MB phrase file (%d lines, %d phrases%s): %.1f ms\n",
                fs::file_size(big) / 1048576.0, count - 1, verdict.phrases,
                verdict.fault.empty() ? "" : ", refused", checked);
    std::printf("one stage's draw from it, both passes of the loader: %.1f ms\n", drawn);
    fs::remove(big);
    return 0;
}
