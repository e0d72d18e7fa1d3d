// The memory of the phrases played in earlier games, one small file in the state folder.
//
// The file holds a line per list and category: the list ("shipped", or a hash of the
// path of a player's own list), the category's number and the hashes of the phrases
// played, between a first line that names the file and a last line "end", so that a
// file cut short is told from a whole one. A phrase is known by a hash of its board
// text: a list that gains or loses phrases keeps the memory of the others.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "keep/state_folder.h"
#include "puzzle/puzzle.h"
#include "shell/state.h"
#include "system/system.h"

static const char* const memory_file_name = "played-phrases";
static const char* const memory_first_line = "trebulon played phrases 1";

std::string phrase_hash(const std::string& board)
{
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : board) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", hash);
    return text;
}

// The key of the list in play. A player's own list is known by its full path, so that
// phrases added to it later leave the memory of the rest standing, and two lists are
// never taken for each other.
static std::string list_key()
{
    if (phrase_list_path.empty())
        return "shipped";
    return phrase_hash(system_full_path(phrase_list_path));
}

// Sixteen lower-case hexadecimal digits, as phrase_hash writes them.
static bool is_hash(const std::string& word)
{
    if (word.size() != 16)
        return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Reads the file's lines into the memory of the list keyed key and the lines of the
// other lists; false when the file is not one this game wrote, whole.
static bool read_memory(const std::string& bytes, const std::string& key)
{
    const std::string first = std::string(memory_first_line) + "\n";
    if (bytes.size() < first.size() + 4 || bytes.compare(0, first.size(), first) != 0 ||
        bytes.compare(bytes.size() - 5, 5, "\nend\n") != 0)
        return false;
    std::istringstream lines(bytes.substr(first.size(), bytes.size() - first.size() - 4));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string list, hash;
        int c = -1;
        if (!(words >> list >> c) || (list != "shipped" && !is_hash(list)) || c < 0 ||
            c >= category_count)
            return false;
        std::vector<std::string> hashes;
        while (words >> hash) {
            if (!is_hash(hash))
                return false;
            hashes.push_back(hash);
        }
        if (list != key)
            other_lists_played += line + "\n";
        else
            remembered_phrases[c].insert(remembered_phrases[c].end(), hashes.begin(), hashes.end());
    }
    return true;
}

// The file as it is to be written: the other lists as read, then this one.
static std::string memory_text()
{
    std::string text = std::string(memory_first_line) + "\n" + other_lists_played;
    const std::string key = list_key();
    for (int c = 0; c < category_count; c++) {
        if (remembered_phrases[c].empty())
            continue;
        text += key + " " + std::to_string(c);
        for (const std::string& hash : remembered_phrases[c])
            text += " " + hash;
        text += "\n";
    }
    return text + "end\n";
}

// A file that cannot be written is not tried again in this run: one line on stderr is
// enough, and the game goes on remembering for as long as it runs.
static void write_memory()
{
    if (!played_file_path.empty() && !write_state_file(played_file_path, memory_text()))
        played_file_path.clear();
}

void open_phrase_memory()
{
    for (std::vector<std::string>& hashes : remembered_phrases)
        hashes.clear();
    other_lists_played.clear();
    played_file_path.clear();
    if (!keep_played)
        return;
    const std::string folder = state_folder();
    if (folder.empty())
        return;
    played_file_path = folder + memory_file_name;
    if (!system_exists(played_file_path))
        return;  // nothing played yet
    std::string bytes;
    if (!read_state_file(played_file_path, &bytes)) {
        std::fprintf(stderr, "trebulon: cannot read %s; the game plays as if nothing had been played\n",
                     played_file_path.c_str());
        played_file_path.clear();
        return;
    }
    if (!read_memory(bytes, list_key())) {
        for (std::vector<std::string>& hashes : remembered_phrases)
            hashes.clear();
        other_lists_played.clear();
        set_state_file_aside(played_file_path);
    }
    if (forget_played) {
        for (std::vector<std::string>& hashes : remembered_phrases)
            hashes.clear();
        write_memory();
    }
}

int phrase_remembered(const std::string& board)
{
    const std::vector<std::string>& hashes = remembered_phrases[category_index];
    if (hashes.empty())
        return 0;
    const std::string hash = phrase_hash(board);
    for (const std::string& h : hashes)
        if (h == hash)
            return 1;
    return 0;
}

void start_category_afresh()
{
    remembered_phrases[category_index].clear();
}

void remember_phrase()
{
    if (!keep_played)
        return;
    if (!phrase_remembered(phrase))
        remembered_phrases[category_index].push_back(phrase_hash(phrase));
    write_memory();
}
