// The computer players' word list, and the matching of board words against it.
//
// The list is the word file's automaton where it lies: mapped from the file, or a copy
// of bytes handed over. Every arc's target is checked once when the list is read, so a
// walk never leaves the arcs, and a walk is never deeper than the board word is long.
#include "brain/word_list.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// The list in use.
const unsigned char* arc_bits = nullptr;  // the arcs, word_file_tail readable bytes after them
uint32_t arc_count = 0;
int arc_width = 0;   // bits of an arc
long word_count = 0;
void* mapping = nullptr;  // the mapped file, when the list came from one
size_t mapping_size = 0;
std::string held;         // the bytes, when the list was handed over

constexpr uint32_t letter_mask = (1u << word_letter_bits) - 1;
constexpr uint32_t ends_word = 1u << word_letter_bits;
constexpr uint32_t ends_state = 1u << (word_letter_bits + 1);

// Arc i: one eight-byte load at its first byte, which the file's tail keeps inside it.
uint32_t arc_at(uint32_t i)
{
    const uint64_t bit = static_cast<uint64_t>(i) * arc_width;
    uint64_t bits;
    std::memcpy(&bits, arc_bits + (bit >> 3), sizeof bits);
    return static_cast<uint32_t>((bits >> (bit & 7)) & ((uint64_t{1} << arc_width) - 1));
}

uint32_t number_at(const unsigned char* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// How many fitting words a state leads to from a cell of the board word on, and of
// those how many hold key k + 1 in a hidden cell.
struct tally {
    uint32_t total;
    uint32_t with[letter_count];
};

// What a walk looks for.
struct board_word {
    const int* pattern;
    int length;
    uint32_t used;
};

// Tallies of the states met in the current walk, by state and cell: a state that many
// beginnings lead to (a shared ending) is tallied once. A slot found holding another
// state's tally is simply tallied again, so the memory stays fixed.
constexpr int remembered_bits = 12;
struct remembered {
    uint64_t tag;  // the walk's number above, the state's first arc and the cell below
    tally value;
};
remembered memory[1 << remembered_bits];
uint32_t walk_number = 0;

// Starts a walk whose tallies none of the remembered ones may answer.
void new_walk()
{
    if (++walk_number == 0) {
        std::memset(memory, 0, sizeof memory);
        walk_number = 1;
    }
}

void tally_state(uint32_t first, int cell, const board_word& word, tally& out);

// The tally of the state whose arcs start at first, for the cells from cell on: the
// remembered one when there is one, else counted (and remembered past the first cells,
// whose states few beginnings share).
const tally& tally_of(uint32_t first, int cell, const board_word& word, tally& scratch)
{
    if (cell < 3) {
        tally_state(first, cell, word, scratch);
        return scratch;
    }
    const uint64_t tag = static_cast<uint64_t>(walk_number) << 32 | static_cast<uint64_t>(first) << 4 | cell;
    remembered& slot = memory[(first * 2654435761u + static_cast<uint32_t>(cell) * 40503u) >> (32 - remembered_bits)];
    if (slot.tag == tag)
        return slot.value;
    tally_state(first, cell, word, scratch);
    slot.tag = tag;
    slot.value = scratch;
    return scratch;
}

// Adds the words of one arc's letter key to a tally: after holds the words from the
// arc's target on.
inline void add_arc(tally& out, const tally& after, int key, bool hidden)
{
    out.total += after.total;
    for (int k = 0; k < letter_count; k++)
        out.with[k] += after.with[k];
    if (hidden)
        out.with[key - 1] += after.total - after.with[key - 1];
}

// Follows every arc the cell allows: the letter shown there, or any letter not used.
// The cell before the last counts the last cell's arcs itself.
void tally_state(uint32_t first, int cell, const board_word& word, tally& out)
{
    out = tally{};
    const int shown = word.pattern[cell];
    const bool last_cell = cell + 1 == word.length;
    const bool next_last = cell + 2 == word.length;
    const int shown_next = next_last ? word.pattern[cell + 1] : 0;
    for (uint32_t i = first; i < arc_count; i++) {
        const uint32_t arc = arc_at(i);
        const int key = static_cast<int>(arc & letter_mask) + 1;
        const bool fits = shown ? key == shown : (word.used >> (key - 1) & 1u) == 0;
        const uint32_t target = arc >> word_arc_fixed_bits;
        if (fits && last_cell) {
            if (arc & ends_word) {
                out.total++;
                if (!shown)
                    out.with[key - 1]++;
            }
        } else if (fits && next_last && target != 0) {
            // Each word ends in a letter of the last cell: the words through this arc
            // all hold key, and each of them its last letter.
            uint32_t ends = 0;
            for (uint32_t j = target; j < arc_count; j++) {
                const uint32_t last = arc_at(j);
                const int last_key = static_cast<int>(last & letter_mask) + 1;
                if ((last & ends_word) &&
                    (shown_next ? last_key == shown_next : (word.used >> (last_key - 1) & 1u) == 0)) {
                    ends++;
                    if (!shown_next && last_key != key)
                        out.with[last_key - 1]++;
                }
                if (last & ends_state)
                    break;
            }
            out.total += ends;
            if (!shown)
                out.with[key - 1] += ends;
        } else if (fits && target != 0) {
            tally scratch;
            const tally& after = tally_of(target, cell + 1, word, scratch);
            if (after.total != 0)
                add_arc(out, after, key, !shown);
        }
        if (arc & ends_state)
            break;
    }
}

// The one word that fits, read along the arcs whose tallies are not 0.
void spell_only(uint32_t first, int cell, const board_word& word, std::string& keys)
{
    const int shown = word.pattern[cell];
    for (uint32_t i = first; i < arc_count; i++) {
        const uint32_t arc = arc_at(i);
        const int key = static_cast<int>(arc & letter_mask) + 1;
        const uint32_t target = arc >> word_arc_fixed_bits;
        if (shown ? key == shown : (word.used >> (key - 1) & 1u) == 0) {
            if (cell + 1 == word.length) {
                if (arc & ends_word) {
                    keys += static_cast<char>(key);
                    return;
                }
            } else if (target != 0) {
                tally scratch;
                if (tally_of(target, cell + 1, word, scratch).total != 0) {
                    keys += static_cast<char>(key);
                    spell_only(target, cell + 1, word, keys);
                    return;
                }
            }
        }
        if (arc & ends_state)
            break;
    }
}

// Checks the word file's bytes and, when they are one whole, takes them as the list.
bool use_bytes(const unsigned char* bytes, size_t size, std::string& why)
{
    if (size < static_cast<size_t>(word_file_head) ||
        std::memcmp(bytes, word_file_magic, sizeof word_file_magic - 1) != 0) {
        why = "not a word file";
        return false;
    }
    if (bytes[sizeof word_file_magic - 1] != word_file_magic[sizeof word_file_magic - 1]) {
        why = "a word file of another version";
        return false;
    }
    const uint32_t words = number_at(bytes + 8), arcs = number_at(bytes + 12), target_bits = number_at(bytes + 16);
    if (target_bits < 1 || target_bits > static_cast<uint32_t>(word_most_target_bits)) {
        why = "a word file with a broken head";
        return false;
    }
    const int width = word_arc_fixed_bits + static_cast<int>(target_bits);
    const uint64_t whole = word_file_head + (static_cast<uint64_t>(arcs) * width + 7) / 8 + word_file_tail;
    if (size != whole) {
        why = size < whole ? "the word file ends too soon" : "the word file runs on past its arcs";
        return false;
    }
    arc_bits = bytes + word_file_head;
    arc_width = width;
    arc_count = arcs;
    for (uint32_t i = 0; i < arcs; i++)
        if ((arc_at(i) >> word_arc_fixed_bits) >= arcs) {
            arc_count = 0;
            why = "a word file with an arc that leads outside it";
            return false;
        }
    if (arcs > 0 && (arc_at(arcs - 1) & ends_state) == 0) {
        arc_count = 0;
        why = "a word file whose last state runs on past its arcs";
        return false;
    }
    word_count = words;
    new_walk();
    return true;
}

}  // namespace

void clear_word_list()
{
    if (mapping)
        munmap(mapping, mapping_size);
    mapping = nullptr;
    mapping_size = 0;
    std::string().swap(held);
    arc_bits = nullptr;
    arc_count = 0;
    arc_width = 0;
    word_count = 0;
    new_walk();
}

bool load_word_list(const std::string& path, std::string& why)
{
    clear_word_list();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat about;
    if (fd < 0 || fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        if (fd >= 0)
            close(fd);
        why = "cannot be read";
        return false;
    }
    const size_t size = static_cast<size_t>(about.st_size);
    void* at = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (at == MAP_FAILED) {
        why = size > 0 ? "cannot be read" : "not a word file";
        return false;
    }
    mapping = at;
    mapping_size = size;
    if (!use_bytes(static_cast<const unsigned char*>(at), size, why)) {
        clear_word_list();
        return false;
    }
    return true;
}

bool read_word_list(const std::string& bytes, std::string& why)
{
    clear_word_list();
    held = bytes;
    if (!use_bytes(reinterpret_cast<const unsigned char*>(held.data()), held.size(), why)) {
        clear_word_list();
        return false;
    }
    return true;
}

long word_list_size()
{
    return word_count;
}

word_guess guess_word(const int* pattern, int length, uint32_t used)
{
    word_guess guess;
    if (length < 1 || length > longest_word || arc_count == 0)
        return guess;
    for (int i = 0; i < length; i++) {
        if (pattern[i] < 0 || pattern[i] > letter_count)
            return guess;
        if (pattern[i] != 0)
            used |= 1u << (pattern[i] - 1);
    }
    const board_word word{pattern, length, used};
    new_walk();
    tally whole;
    tally_state(0, 0, word, whole);
    guess.fits = whole.total;
    for (int k = 1; k <= letter_count; k++)
        guess.with_letter[k] = whole.with[k - 1];
    if (whole.total == 1)
        spell_only(0, 0, word, guess.only);
    return guess;
}
