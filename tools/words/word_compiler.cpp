// The word compiler: reads a dictionary one word a line and writes the word file.
#include "word_compiler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/letter_text.h"
#include "base/word_format.h"

// Code point to key number for both cases of the 32 letters: a dictionary has millions
// of letters to look up.
static const std::map<long, int>& letter_keys()
{
    static std::map<long, int> keys;
    if (keys.empty())
        for (int k = 1; k <= letter_count; k++)
            for (const char* name : {letter_names[k], letter_names_lower[k]})
                keys[code_point_of(name)] = k;
    return keys;
}

bool key_word_of(const std::string& utf8, std::string& keys)
{
    keys.clear();
    const std::map<long, int>& known = letter_keys();
    for (size_t i = 0; i < utf8.size();) {
        const auto found = known.find(next_code_point(utf8, i));
        if (found == known.end() || keys.size() >= static_cast<size_t>(longest_word))
            return false;
        keys += static_cast<char>(found->second);
    }
    return !keys.empty();
}

// The automaton while it is built: states with their arcs, the finished ones kept once
// each in a register by what they are (whether a word ends in them, and their arcs).
struct automaton_builder {
    struct state {
        bool final = false;
        std::vector<std::pair<unsigned char, uint32_t>> arcs;  // letter, target, by letter
    };
    std::vector<state> states{1};  // state 0 the first
    std::vector<uint32_t> unused;  // states given back, to be used again
    std::unordered_map<std::string, uint32_t> register_of;

    static std::string signature(const state& s)
    {
        std::string key(1, s.final ? '\1' : '\0');
        for (const auto& arc : s.arcs) {
            key += static_cast<char>(arc.first);
            key.append(reinterpret_cast<const char*>(&arc.second), sizeof arc.second);
        }
        return key;
    }

    uint32_t new_state()
    {
        if (unused.empty()) {
            states.emplace_back();
            return static_cast<uint32_t>(states.size() - 1);
        }
        const uint32_t s = unused.back();
        unused.pop_back();
        states[s] = state{};
        return s;
    }

    // The last child of s, and its own last children down the word, are finished: each
    // is replaced by an equal state of the register, or joins it.
    void replace_or_register(uint32_t s)
    {
        const uint32_t child = states[s].arcs.back().second;
        if (!states[child].arcs.empty())
            replace_or_register(child);
        const std::string key = signature(states[child]);
        const auto found = register_of.find(key);
        if (found != register_of.end()) {
            states[s].arcs.back().second = found->second;
            unused.push_back(child);
        } else {
            register_of.emplace(key, child);
        }
    }

    // Adds a word greater than every word added before it.
    void add(const std::string& word, const std::string& before)
    {
        size_t shared = 0;
        uint32_t s = 0;
        while (shared < word.size() && shared < before.size() && word[shared] == before[shared])
            s = states[s].arcs.back().second, shared++;
        if (!states[s].arcs.empty())
            replace_or_register(s);
        for (size_t i = shared; i < word.size(); i++) {
            const uint32_t next = new_state();
            states[s].arcs.emplace_back(static_cast<unsigned char>(word[i]), next);
            s = next;
        }
        states[s].final = true;
    }

    void finish()
    {
        if (!states[0].arcs.empty())
            replace_or_register(0);
    }
};

static void put_number(std::string& bytes, uint32_t value, int size = 4)
{
    for (int b = 0; b < size; b++)
        bytes += static_cast<char>(value >> (8 * b) & 0xFF);
}

std::string word_file_bytes(std::vector<std::string> key_words)
{
    // Key numbers run in alphabet order, so a plain sort puts Ą after A and before B.
    std::sort(key_words.begin(), key_words.end());
    key_words.erase(std::unique(key_words.begin(), key_words.end()), key_words.end());
    automaton_builder builder;
    const std::string none;
    for (size_t w = 0; w < key_words.size(); w++)
        builder.add(key_words[w], w ? key_words[w - 1] : none);
    builder.finish();
    const auto& states = builder.states;
    auto has_arcs = [&](uint32_t s) { return !states[s].arcs.empty(); };

    // The order of the states: where a walk from the first state first meets them, each
    // state's last arc leading on, where it can, to the state laid right after it.
    std::vector<uint32_t> order, stack;
    if (has_arcs(0))
        stack.push_back(0);
    std::vector<bool> placed(states.size(), false);
    while (!stack.empty()) {
        uint32_t s = stack.back();
        stack.pop_back();
        while (!placed[s]) {
            placed[s] = true;
            order.push_back(s);
            const auto& list = states[s].arcs;
            for (size_t a = list.size() - 1; a-- > 0;)
                if (has_arcs(list[a].second) && !placed[list[a].second])
                    stack.push_back(list[a].second);
            const uint32_t last = list.back().second;
            if (!has_arcs(last) || placed[last])
                break;
            s = last;
        }
    }
    // Where each arc starts: an arc takes one byte, and more for its target unless the
    // target is implied (word_arc_short). A target is written as its distance from the
    // arc, which depends on where everything lies: the sizes start at the least and
    // only grow until every distance fits its size.
    std::vector<uint32_t> first_arc(states.size(), 0);  // each state's first arc, by arc number
    std::vector<bool> leads_on(states.size(), false);   // the last arc's target comes next
    std::vector<uint32_t> arc_state;                    // the state of each arc, by arc number
    for (size_t i = 0; i < order.size(); i++) {
        const uint32_t s = order[i];
        leads_on[s] = i + 1 < order.size() && states[s].arcs.back().second == order[i + 1];
        first_arc[s] = static_cast<uint32_t>(arc_state.size());
        arc_state.insert(arc_state.end(), states[s].arcs.size(), s);
    }
    const size_t arcs = arc_state.size();
    std::vector<uint32_t> at(arcs + 1, 0);           // each arc's offset
    std::vector<unsigned char> size(arcs, 1);        // each arc's bytes
    std::vector<uint32_t> target_code(arcs, 0);      // what its target bytes hold
    auto target_of = [&](size_t arc) {
        const uint32_t s = arc_state[arc];
        return states[s].arcs[arc - first_arc[s]].second;
    };
    auto implied = [&](size_t arc) {
        const uint32_t s = arc_state[arc];
        const bool last = arc + 1 == first_arc[s] + states[s].arcs.size();
        return last ? static_cast<bool>(leads_on[s]) : !has_arcs(target_of(arc));
    };
    for (bool grew = true; grew;) {
        for (size_t arc = 0; arc < arcs; arc++)
            at[arc + 1] = at[arc] + size[arc];
        grew = false;
        for (size_t arc = 0; arc < arcs; arc++) {
            if (implied(arc))
                continue;
            const uint32_t target = target_of(arc);
            target_code[arc] = has_arcs(target) ? word_target_code(at[arc], at[first_arc[target]]) : 0;
            const int needed = 1 + word_target_size(target_code[arc]);
            if (needed > size[arc]) {
                size[arc] = static_cast<unsigned char>(needed);
                grew = true;
            }
        }
    }
    // The tallies of whole lengths with no letter shown or used.
    // And of the words that hold two keys, by length.
    uint32_t lengths[longest_word + 1][letter_count + 1] = {};
    std::vector<uint32_t> pairs((longest_word + 1) * letter_pairs, 0);
    for (const std::string& word : key_words) {
        uint32_t mask = 0;
        for (char key : word)
            mask |= 1u << (static_cast<unsigned char>(key) - 1);
        lengths[word.size()][0]++;
        for (int a = 1; a <= letter_count; a++) {
            if (!(mask >> (a - 1) & 1u))
                continue;
            lengths[word.size()][a]++;
            for (int b = a + 1; b <= letter_count; b++)
                if (mask >> (b - 1) & 1u)
                    pairs[word.size() * letter_pairs + word_pair_index(a, b)]++;
        }
    }
    std::string bytes(word_file_magic, sizeof word_file_magic);
    put_number(bytes, static_cast<uint32_t>(key_words.size()));
    put_number(bytes, at[arcs]);
    for (int length = 1; length <= longest_word; length++)
        for (int k = 0; k <= letter_count; k++)
            put_number(bytes, lengths[length][k]);
    for (int length = 1; length <= longest_word; length++)
        for (int pair = 0; pair < letter_pairs; pair++)
            put_number(bytes, pairs[length * letter_pairs + pair]);
    for (size_t arc = 0; arc < arcs; arc++) {
        const uint32_t s = arc_state[arc];
        const bool last = arc + 1 == first_arc[s] + states[s].arcs.size();
        const unsigned letter = static_cast<unsigned char>(states[s].arcs[arc - first_arc[s]].first) - 1u;
        bytes += static_cast<char>(letter | (states[target_of(arc)].final ? word_arc_final : 0) |
                                   (last ? word_arc_last : 0) | (implied(arc) ? word_arc_short : 0));
        // The target in size - 1 bytes, seven bits a byte, lowest first, the top bit
        // set on every byte but the last.
        for (int b = 1; b < size[arc]; b++)
            bytes += static_cast<char>((target_code[arc] >> (7 * (b - 1)) & 0x7F) | (b + 1 < size[arc] ? 0x80 : 0));
    }
    return bytes;
}

int compile_words(const std::string& dictionary_path, const std::string& out_path)
{
    std::ifstream in(dictionary_path);
    if (!in) {
        std::fprintf(stderr, "word_compiler: cannot read %s\n", dictionary_path.c_str());
        return 1;
    }
    std::vector<std::string> key_words;
    std::string line, keys;
    long lines = 0;
    while (std::getline(in, line)) {
        lines++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (key_word_of(line, keys))
            key_words.push_back(keys);
    }
    const std::string bytes = word_file_bytes(std::move(key_words));
    std::ofstream out(out_path, std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        std::fprintf(stderr, "word_compiler: cannot write %s\n", out_path.c_str());
        return 1;
    }
    std::printf("word_compiler: %ld lines read, %zu bytes written\n", lines, bytes.size());
    return 0;
}
