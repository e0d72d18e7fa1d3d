// The phrase compiler: reads the Polish phrase lists, lays each phrase out on the board
// and writes the scrambled phrase files the game draws its puzzles from.
#include "phrase_compiler.h"

#include <fstream>
#include <map>

#include "phrasebook/phrase_file.h"
#include "base/phrase_format.h"
#include "phrasebook/phrase_list.h"

// The punctuation left out of a category's phrases, each mark with its count.
static std::string dropped_summary(const phrase_list& list, int category)
{
    std::map<std::string, int> counts;
    for (const listed_phrase& p : list.phrases)
        for (const std::string& mark : p.dropped)
            counts[mark] += p.category == category;
    std::string text;
    for (const auto& [mark, count] : counts)
        if (count > 0)
            text += " " + mark + " ×" + std::to_string(count) +
                    (parts_words(mark) ? " (as a word break)" : "");
    return text.empty() ? " nothing" : text;
}

// The name of category c's phrase file.
static std::string phrase_file_name(int c)
{
    return phrase_file_stem + std::to_string(c) + phrase_file_suffix;
}

// The laid-out phrases of category c, in the order of the lists.
static std::vector<std::string> boards_of(const phrase_list& list, int c)
{
    std::vector<std::string> boards;
    for (const listed_phrase& p : list.phrases)
        if (p.category == c)
            boards.push_back(p.board);
    return boards;
}

// Writes the phrase file of category c; returns 0 when it cannot.
static int write_phrase_file(const std::string& out_dir, int c, const phrase_list& list)
{
    std::ofstream out(out_dir + "/" + phrase_file_name(c), std::ios::binary | std::ios::trunc);
    out << phrase_file_text(boards_of(list, c));
    return out.good();
}

// Category by category: how many phrases, for which file, and what punctuation was dropped.
static void print_report(const phrase_list& list, std::ostream& out)
{
    for (int c = 0; c < category_count; c++) {
        const size_t count = boards_of(list, c).size();
        out << category_labels[c] << ": ";
        if (count == 0)
            out << "no phrases, no " << phrase_file_name(c) << "\n";
        else
            out << count << " phrases for " << phrase_file_name(c) << "; dropped"
                << dropped_summary(list, c) << "\n";
    }
    out << list.phrases.size() << " phrases in all\n";
}

// Checks every list before writing any file, so a bad phrase never ships half a set.
int compile_phrases(const std::vector<std::string>& sources, const std::string& out_dir,
                    bool preview, std::ostream& out, std::ostream& err,
                    const std::string& refused_path)
{
    phrase_list list = read_phrase_lists(sources);
    if (!refused_path.empty())
        find_refused(list, read_refused_phrases(refused_path, list));
    if (!list.refusals.empty()) {
        for (const phrase_refusal& refusal : list.refusals)
            err << refusal_text(refusal);
        err << list.refusals.size() << " refused; no phrase file written\n";
        return 1;
    }
    if (preview)
        print_layouts(list, out);
    print_report(list, out);
    for (int c = 0; c < category_count && !out_dir.empty(); c++)
        if (!boards_of(list, c).empty() && !write_phrase_file(out_dir, c, list)) {
            err << out_dir << ": cannot write " << phrase_file_name(c) << "\n";
            return 1;
        }
    return 0;
}
