// Prints what the computer players' word list costs: the file's size, the time to load
// it, the memory it adds, and the time trudny takes to decide: over whole stages, and
// over the boards of the decision table on average and on the hardest of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "brain/brain.h"
#include "brain/word_list.h"
#include "decision_table.h"

namespace {

// The resident memory of this process, in kilobytes.
long resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Phrases of the benchmark's own, in the letter code, rows parted by '|'.
const char* const phrases[] = {
    "NIE MA ROzY|BEZ KOLCoW", "MIKOlAJ|KOPERNIK", "PAlAC KULTURY|I NAUKI", "ODKURZACZ",
    "GDZIE KUCHAREK SZEsc|TAM NIE MA CO JEsc", "KRAKoW", "PAN TADEUSZ", "MAlY KSIAzE",
};

// Plays one stage of a phrase with trudny alone and no wheel: every spin pays, a letter
// that is there is uncovered, one that is not is marked used. Returns the decisions made.
int play_stage(const std::string& rows, double& deciding)
{
    static const int row_first[4] = {1, 12, 25, 38};
    table_view view;
    char under[view_cells + 1] = {};
    int row = 0, cell = 1;
    for (char c : rows) {
        if (c == '|') {
            cell = row_first[++row];
            continue;
        }
        view.cell_row[cell] = row;
        if (c != ' ') {
            view.cell_kind[cell] = 1;
            under[cell] = c;
        }
        cell++;
    }
    for (int k = 1; k <= view_cells; k++)
        view.cell_row[k] = k < 12 ? 0 : k < 25 ? 1 : k < 38 ? 2 : 3;
    computer_mind mind{level_trudny, 1};
    int decisions = 0;
    view.turn = turn_consonant;
    view.money[0] = 0;
    for (int step = 0; step < 200; step++) {
        bool consonant_hidden = false, hidden = false;
        for (int k = 1; k <= view_cells; k++)
            if (view.cell_kind[k] == 1) {
                hidden = true;
                consonant_hidden = consonant_hidden || key_is_consonant(key_of_code(under[k]));
            }
        if (!hidden)
            break;
        if (!consonant_hidden && view.turn != turn_solving)
            view.turn = turn_no_consonants;
        view.solve_offered = view.turn != turn_consonant && view.turn != turn_spin;
        auto start = std::chrono::steady_clock::now();
        const table_action action = choose_action(view, mind);
        deciding += seconds_since(start);
        decisions++;
        if (action.kind == action_spin) {
            view.turn = turn_consonant;
        } else if (action.kind == action_solve) {
            view.turn = turn_solving;
        } else if (action.kind == action_letter) {
            view.letter_used[action.key] = 1;
            for (int k = 1; k <= view_cells; k++)
                if (under[k] == key_alphabet[action.key - 1]) {
                    view.cell_kind[k] = 2;
                    view.cell_letter[k] = action.key;
                }
            if (view.turn == turn_consonant) {
                view.turn = turn_free;
                view.money[0] += 300;
            } else if (view.turn == turn_free) {
                view.money[0] -= 200;
            }
        } else {
            break;
        }
    }
    return decisions;
}

}  // namespace

// The figures of the list as it was before the automaton: words front-coded by length,
// unpacked into arrays at load, each board word scanned against every word of its
// length. Measured on the development machine with this benchmark, the middle of three
// runs, and the package with cpack -G DEB; kept here to be printed beside today's.
struct figures {
    double file_mb, ready_ms, ready_cpu_ms, memory_mb, average_ms, hardest_ms, package_mb;
};
constexpr figures recorded = {6.11, 181, 73, 38.3, 0.546, 28.73, 4.01};

// The size of the newest Debian package in the build folder, in MB; 0 when none is built.
double package_mb()
{
    namespace fs = std::filesystem;
    double mb = 0;
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(PACKAGE_DIR, error))
        if (entry.path().extension() == ".deb" && entry.path().filename().string().rfind("trebulon_", 0) == 0 &&
            entry.last_write_time() > newest) {
            newest = entry.last_write_time();
            mb = entry.file_size() / 1e6;
        }
    return mb;
}

int main()
{
    std::vector<recorded_board> boards;
    if (!read_decision_table(DECISION_TABLE, boards) || boards.empty()) {
        std::fprintf(stderr, "brain_benchmark: cannot read %s\n", DECISION_TABLE);
        return 1;
    }
    std::ifstream file(WORD_FILE, std::ios::binary | std::ios::ate);
    const long size = static_cast<long>(file.tellg());
    const long before = resident_kb();
    auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    std::string why;
    if (!load_word_list(WORD_FILE, why)) {
        std::fprintf(stderr, "brain_benchmark: %s: %s\n", WORD_FILE, why.c_str());
        return 1;
    }
    const double loading = seconds_since(start);
    const double loading_cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const long loaded = resident_kb();
    std::printf("word file: %.2f MB, %ld words, loaded in %.0f ms (%.0f ms of CPU), "
                "%.1f MB of memory added\n", size / 1e6, word_list_size(), 1000 * loading,
                1000 * loading_cpu, (loaded - before) / 1024.0);
    double deciding = 0;
    int decisions = 0;
    for (const char* rows : phrases)
        decisions += play_stage(rows, deciding);
    std::printf("trudny: %d decisions over %zu stages, %.2f ms a decision on average, "
                "%.1f MB of memory added with its remembered fits\n",
                decisions, std::size(phrases), 1000 * deciding / decisions,
                (resident_kb() - before) / 1024.0);
    // The table's boards in their order, three times over; each board's best time counts.
    std::vector<double> best(boards.size(), 1e9);
    for (int pass = 0; pass < 3; pass++)
        for (size_t b = 0; b < boards.size(); b++) {
            computer_mind mind{level_trudny, 1};
            const auto start = std::chrono::steady_clock::now();
            choose_action(boards[b].view, mind);
            best[b] = std::min(best[b], seconds_since(start));
        }
    double total = 0;
    size_t hardest = 0;
    for (size_t b = 0; b < boards.size(); b++) {
        total += best[b];
        if (best[b] > best[hardest])
            hardest = b;
    }
    std::printf("decision table: %zu boards, %.3f ms a decision on average, %.2f ms the hardest:\n  %s\n",
                boards.size(), 1000 * total / boards.size(), 1000 * best[hardest], boards[hardest].line.c_str());
    const figures now = {size / 1e6, 1000 * loading, 1000 * loading_cpu, (resident_kb() - before) / 1024.0,
                         1000 * total / boards.size(), 1000 * best[hardest], package_mb()};
    std::printf("\n%-24s %-22s %-22s %s\n", "", "before (recorded)", "now", "target");
    auto row = [](const char* name, const char* unit, double was, double is, const char* target) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%.3g %s", was, unit);
        std::snprintf(b, sizeof b, is > 0 ? "%.3g %s" : "not built", is, unit);
        std::printf("%-24s %-22s %-22s %s\n", name, a, b, target);
    };
    row("word file", "MB", recorded.file_mb, now.file_mb, "at most 1.5 MB");
    row("ready", "ms", recorded.ready_ms, now.ready_ms, "at most 10 ms");
    row("  of it CPU", "ms", recorded.ready_cpu_ms, now.ready_cpu_ms, "");
    row("memory added", "MB", recorded.memory_mb, now.memory_mb, "at most 3 MB");
    row("decision, average", "ms", recorded.average_ms, now.average_ms, "at most 0.5 ms");
    row("decision, hardest", "ms", recorded.hardest_ms, now.hardest_ms, "at most 5 ms");
    row("package (.deb)", "MB", recorded.package_mb, now.package_mb, "at most 1.6 MB (cpack -G DEB)");
    return 0;
}
