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

// Appends values to a byte string as a bit stream, least significant bit first.
struct bit_writer {
    std::string bytes;
    int used = 8;  // bits taken in the last byte

    void put(uint64_t value, int bits)
    {
        for (int b = 0; b < bits; b++) {
            if (used == 8) {
                bytes += '\0';
                used = 0;
            }
            if (value >> b & 1)
                bytes.back() = static_cast<char>(bytes.back() | 1 << used);
            used++;
        }
    }
};

static void put_number(std::string& bytes, uint32_t value)
{
    for (int b = 0; b < 4; b++)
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
    // Each state's arcs are laid out where a walk from the first state first meets it.
    const auto& states = builder.states;
    std::vector<uint32_t> first_arc(states.size(), 0);
    std::vector<uint32_t> stack{0};
    std::vector<bool> placed(states.size(), false);
    placed[0] = true;
    uint32_t arcs = 0;
    while (!stack.empty()) {
        const uint32_t s = stack.back();
        stack.pop_back();
        first_arc[s] = arcs;
        arcs += static_cast<uint32_t>(states[s].arcs.size());
        for (auto arc = states[s].arcs.rbegin(); arc != states[s].arcs.rend(); ++arc)
            if (!placed[arc->second] && !states[arc->second].arcs.empty()) {
                placed[arc->second] = true;
                stack.push_back(arc->second);
            }
    }
    int target_bits = 1;
    while ((uint64_t{1} << target_bits) < arcs)
        target_bits++;
    std::string bytes(word_file_magic, sizeof word_file_magic);
    put_number(bytes, static_cast<uint32_t>(key_words.size()));
    put_number(bytes, arcs);
    put_number(bytes, static_cast<uint32_t>(target_bits));
    bit_writer stream;
    std::vector<uint32_t> by_place;
    for (uint32_t s = 0; s < states.size(); s++)
        if (placed[s])
            by_place.push_back(s);
    std::sort(by_place.begin(), by_place.end(), [&](uint32_t a, uint32_t b) { return first_arc[a] < first_arc[b]; });
    for (const uint32_t s : by_place) {
        const auto& list = states[s].arcs;
        for (size_t a = 0; a < list.size(); a++) {
            const auto& target = states[list[a].second];
            stream.put(static_cast<uint64_t>(list[a].first - 1) | uint64_t{target.final} << word_letter_bits |
                           uint64_t{a + 1 == list.size()} << (word_letter_bits + 1) |
                           uint64_t{target.arcs.empty() ? 0 : first_arc[list[a].second]} << word_arc_fixed_bits,
                       word_arc_fixed_bits + target_bits);
        }
    }
    return bytes + stream.bytes + std::string(word_file_tail, '\0');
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
