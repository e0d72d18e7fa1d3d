// The computer players' word list, and the matching of board words against it.
#include "brain/word_list.h"

#include <algorithm>
#include <cstring>
#include <fstream>

// The words of one length, back to back.
struct word_group {
    std::vector<unsigned char> letters;  // key numbers, length bytes a word
    std::vector<uint32_t> masks;         // each word's letters as bits: bit k - 1 for key k
};

// What a place on the board was last matched with, and the words that fitted then.
struct slot_memory {
    int length = 0;                  // letters of the board word; 0 before the first match
    int pattern[longest_word] = {};  // the keys shown then, 0 for hidden cells
    uint32_t used = 0;               // the keys used then
    bool listed = false;             // fits holds the fitting words; else all of the length may
    std::vector<int> fits;           // the fitting words, by index in their group
};

// Past this many fitting words a slot keeps no list and scans its whole length again:
// early in a stage, before any letter narrows a long word down, lists would cost more
// memory than the scan costs time.
constexpr size_t most_listed_fits = 100000;

static word_group groups[longest_word + 1];     // the list by word length; 0 unused
static slot_memory slot_memories[word_slot_count];  // what each slot was last matched with

// Reads values from a bit stream, least significant bit first, a byte at a time into
// a reserve of bits: the list has some eighty million bits to read at start-up.
struct bit_reader {
    const unsigned char* next;  // the next byte not yet in the reserve
    const unsigned char* end;   // past the last byte
    uint64_t reserve = 0;       // bits read ahead, the next one lowest
    int reserved = 0;           // how many

    bool get(int bits, unsigned& value)
    {
        while (reserved < bits) {
            if (next == end)
                return false;
            reserve |= static_cast<uint64_t>(*next++) << reserved;
            reserved += 8;
        }
        value = static_cast<unsigned>(reserve & ((1u << bits) - 1));
        reserve >>= bits;
        reserved -= bits;
        return true;
    }
};

// Forgets every slot's fits: they index a list that is about to change.
static void forget_slots()
{
    for (slot_memory& memory : slot_memories)
        memory = slot_memory{};
}

// Adds one word of key numbers to its group.
static void add_word(const unsigned char* keys, int length)
{
    word_group& group = groups[length];
    uint32_t mask = 0;
    for (int i = 0; i < length; i++)
        mask |= 1u << (keys[i] - 1);
    group.letters.insert(group.letters.end(), keys, keys + length);
    group.masks.push_back(mask);
}

void clear_word_list()
{
    for (word_group& group : groups)
        group = word_group{};
    forget_slots();
}

void set_word_list(const std::vector<std::string>& key_words)
{
    clear_word_list();
    for (const std::string& word : key_words)
        if (!word.empty() && word.size() <= static_cast<size_t>(longest_word))
            add_word(reinterpret_cast<const unsigned char*>(word.data()), static_cast<int>(word.size()));
}

// Each word is the beginning it shares with the word before it, then its own letters.
static bool decode_words(bit_reader& stream, int length, uint32_t count)
{
    groups[length].letters.reserve(static_cast<size_t>(count) * length);
    groups[length].masks.reserve(count);
    unsigned char word[longest_word] = {};
    for (uint32_t n = 0; n < count; n++) {
        unsigned shared = 0, key = 0;
        if (!stream.get(word_prefix_bits, shared) || shared >= static_cast<unsigned>(length))
            return false;
        for (int i = shared; i < length; i++) {
            if (!stream.get(word_letter_bits, key))
                return false;
            word[i] = static_cast<unsigned char>(key + 1);
        }
        add_word(word, length);
    }
    return true;
}

bool load_word_list(const std::string& path, std::string& why)
{
    clear_word_list();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    if (!in || !in.read(&bytes[0], bytes.size())) {
        why = "cannot be read";
        return false;
    }
    const size_t head = sizeof word_file_magic + 4 * longest_word;
    if (bytes.size() < head ||
        std::memcmp(bytes.data(), word_file_magic, sizeof word_file_magic) != 0) {
        why = "not a word file";
        return false;
    }
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bit_reader stream{data + head, data + bytes.size()};
    for (int length = 1; length <= longest_word; length++) {
        const unsigned char* count = data + sizeof word_file_magic + 4 * (length - 1);
        if (!decode_words(stream, length, count[0] | count[1] << 8 | count[2] << 16 |
                                              static_cast<uint32_t>(count[3]) << 24)) {
            clear_word_list();
            why = "the word file ends too soon";
            return false;
        }
    }
    return true;
}

long word_list_size()
{
    long size = 0;
    for (const word_group& group : groups)
        size += static_cast<long>(group.masks.size());
    return size;
}

// 1 when word index of the group fits the board word. The masks settle most words at
// once: a fitting word holds every letter shown in it, and no used letter that is not
// shown in it (every cell of a used letter is uncovered).
static bool word_fits(const word_group& group, int index, int length, const int* pattern,
                      uint32_t shown, uint32_t used)
{
    const uint32_t mask = group.masks[index];
    if ((mask & shown) != shown || (mask & used & ~shown) != 0)
        return false;
    if (shown == 0)
        return true;
    const unsigned char* word = &group.letters[static_cast<size_t>(index) * length];
    for (int i = 0; i < length; i++)
        if (pattern[i] ? word[i] != pattern[i] : (used >> (word[i] - 1) & 1u))
            return false;
    return true;
}

// 1 when every word that fits the clues now also fitted the slot's last clues, so that
// only its last fits need to be looked at again.
static bool clues_narrow(const slot_memory& memory, const int* pattern, int length, uint32_t used)
{
    if (memory.length != length || (memory.used & ~used) != 0)
        return false;
    for (int i = 0; i < length; i++) {
        if (memory.pattern[i] != 0 && memory.pattern[i] != pattern[i])
            return false;
        if (memory.pattern[i] == 0 && pattern[i] != 0 && (memory.used >> (pattern[i] - 1) & 1u))
            return false;
    }
    return true;
}

word_guess guess_word(int slot, const int* pattern, int length, uint32_t used)
{
    word_guess guess;
    if (length < 1 || length > longest_word)
        return guess;
    uint32_t shown = 0;
    for (int i = 0; i < length; i++)
        if (pattern[i] != 0)
            shown |= 1u << (pattern[i] - 1);
    used |= shown;
    const word_group& group = groups[length];
    slot_memory fresh;
    slot_memory& memory = slot >= 0 && slot < word_slot_count ? slot_memories[slot] : fresh;
    const bool narrowing = memory.listed && clues_narrow(memory, pattern, length, used);
    std::vector<int> fits;
    const int candidates = narrowing ? static_cast<int>(memory.fits.size())
                                     : static_cast<int>(group.masks.size());
    for (int c = 0; c < candidates; c++) {
        const int index = narrowing ? memory.fits[c] : c;
        if (!word_fits(group, index, length, pattern, shown, used))
            continue;
        guess.fits++;
        for (uint32_t hidden = group.masks[index] & ~shown; hidden; hidden &= hidden - 1)
            guess.with_letter[__builtin_ctz(hidden) + 1]++;
        if (fits.size() <= most_listed_fits)
            fits.push_back(index);
    }
    if (guess.fits == 1)
        guess.only.assign(reinterpret_cast<const char*>(&group.letters[fits[0] * length]), length);
    memory.length = length;
    std::copy(pattern, pattern + length, memory.pattern);
    memory.used = used;
    memory.listed = fits.size() <= most_listed_fits;
    memory.fits = memory.listed ? std::move(fits) : std::vector<int>{};
    return guess;
}
