// The word compiler: reads a dictionary one word a line and writes the word file.
#include "word_compiler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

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

// Appends values to a byte string as a bit stream, least significant bit first.
struct bit_writer {
    std::string bytes;
    int used = 8;  // bits taken in the last byte

    void put(unsigned value, int bits)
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

std::string word_file_bytes(std::vector<std::string> key_words)
{
    // Key numbers run in alphabet order, so a plain sort puts Ą after A and before B.
    std::sort(key_words.begin(), key_words.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    key_words.erase(std::unique(key_words.begin(), key_words.end()), key_words.end());
    std::string head(word_file_magic, sizeof word_file_magic);
    bit_writer stream;
    for (int length = 1; length <= longest_word; length++) {
        uint32_t count = 0;
        const std::string* before = nullptr;
        for (const std::string& word : key_words) {
            if (static_cast<int>(word.size()) != length)
                continue;
            int shared = 0;
            while (before && shared < length - 1 && (*before)[shared] == word[shared])
                shared++;
            stream.put(shared, word_prefix_bits);
            for (int i = shared; i < length; i++)
                stream.put(static_cast<unsigned char>(word[i]) - 1, word_letter_bits);
            before = &word;
            count++;
        }
        for (int b = 0; b < 4; b++)
            head += static_cast<char>(count >> (8 * b) & 0xFF);
    }
    return head + stream.bytes;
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
