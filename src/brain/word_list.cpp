// The computer players' word list, and the matching of board words against it.
//
// The list is the word file's automaton where it lies: mapped from the file, or a copy
// of bytes handed over. Every arc's target is checked once when the list is read, so a
// walk never leaves the arcs, and a walk is never deeper than the board word is long.
#include "brain/word_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "system/system.h"

namespace {

// The list in use.
const unsigned char* arcs = nullptr;  // the states' arcs
uint32_t arc_bytes = 0;
const unsigned char* lengths = nullptr;  // the tallies of whole lengths, as the file holds them
const unsigned char* pairs = nullptr;    // and of two keys together
long word_count = 0;
mapped_file mapping;  // the mapped file, when the list came from one
std::string held;         // the bytes, when the list was handed over

constexpr uint32_t letter_mask = (1u << word_letter_bits) - 1;

// One arc as read at its offset.
struct arc_read {
    int key;          // 1..32
    bool ends_word;   // a word ends after it
    bool last;        // the last arc of its state
    uint32_t target;  // the first arc of the state it leads to; 0 when that has no arcs
    uint32_t next;    // the offset after it
};

// Reads the arc at offset at, which the check of the file has found to be one whole.
inline arc_read read_arc(uint32_t at)
{
    const unsigned b = arcs[at];
    arc_read arc{static_cast<int>(b & letter_mask) + 1, (b & word_arc_final) != 0, (b & word_arc_last) != 0, 0, at + 1};
    if (b & word_arc_short) {
        arc.target = arc.last ? at + 1 : 0;
        return arc;
    }
    uint32_t code = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned part = arcs[arc.next++];
        code |= (part & 0x7Fu) << shift;
        if ((part & 0x80u) == 0)
            break;
    }
    arc.target = code ? static_cast<uint32_t>(word_target_offset(at, code)) : 0;
    return arc;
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
    bool hidden_from[longest_word + 1];  // every cell from i on is hidden
};

// Tallies of the states met, by state and cell: a state that many beginnings lead to (a
// shared ending) is tallied once. Where every cell left is hidden, a tally depends only
// on how many cells are left and on the used letters, so it serves every word of the
// board and every later walk while the used letters stay; other tallies serve their
// own walk. A slot found holding another tally is simply tallied again, so the memory
// stays fixed.
constexpr int remembered_bits = 12;
struct remembered {
    uint64_t tag;  // the state's first arc; the number of the walk or the used letters; the cell or cells left
    tally value;
};
remembered memory[1 << remembered_bits];
constexpr uint32_t most_numbers = 1u << 27;
uint32_t numbers = 0;       // the last number given to a walk or to used letters
uint32_t walk_number = 0;   // the current walk's
uint32_t used_number = 0;   // the current used letters'
uint32_t numbered_used = 0; // and which letters they are

// A new number, none of the remembered tallies' own.
uint32_t new_number()
{
    if (++numbers == most_numbers) {
        std::memset(memory, 0, sizeof memory);
        numbers = 1;
        used_number = 0;
    }
    return numbers;
}

// Starts a walk whose own tallies none of the remembered ones may answer; tallies of
// hidden cells only are kept while the used letters stay.
void new_walk(uint32_t used)
{
    walk_number = new_number();
    if (used_number == 0 || used != numbered_used) {
        used_number = new_number();
        numbered_used = used;
    }
}

void forget_recent();

// Forgets every remembered tally and match: the list changes.
void forget_tallies()
{
    forget_recent();
    used_number = 0;
    new_walk(0);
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
    const bool hidden = word.hidden_from[cell];
    const uint32_t place = hidden ? static_cast<uint32_t>(word.length - cell) : static_cast<uint32_t>(cell);
    const uint64_t tag = static_cast<uint64_t>(first) << 32 | (hidden ? used_number : walk_number) << 5 | place << 1 | hidden;
    remembered& slot = memory[(first * 2654435761u + (place << 1 | hidden) * 40503u) >> (32 - remembered_bits)];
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
    for (uint32_t at = first;;) {
        const arc_read arc = read_arc(at);
        const bool fits = shown ? arc.key == shown : (word.used >> (arc.key - 1) & 1u) == 0;
        if (fits && last_cell) {
            if (arc.ends_word) {
                out.total++;
                if (!shown)
                    out.with[arc.key - 1]++;
            }
        } else if (fits && next_last && arc.target != 0) {
            // Each word ends in a letter of the last cell: the words through this arc
            // all hold its key, and each of them its last letter.
            uint32_t ends = 0;
            for (uint32_t end_at = arc.target;;) {
                const arc_read end = read_arc(end_at);
                if (end.ends_word &&
                    (shown_next ? end.key == shown_next : (word.used >> (end.key - 1) & 1u) == 0)) {
                    ends++;
                    if (!shown_next && end.key != arc.key)
                        out.with[end.key - 1]++;
                }
                if (end.last)
                    break;
                end_at = end.next;
            }
            out.total += ends;
            if (!shown)
                out.with[arc.key - 1] += ends;
        } else if (fits && arc.target != 0) {
            tally scratch;
            const tally& after = tally_of(arc.target, cell + 1, word, scratch);
            if (after.total != 0)
                add_arc(out, after, arc.key, !shown);
        }
        if (arc.last)
            break;
        at = arc.next;
    }
}

// The one word that fits, read along the arcs whose tallies are not 0.
void spell_only(uint32_t first, int cell, const board_word& word, std::string& keys)
{
    const int shown = word.pattern[cell];
    for (uint32_t at = first;;) {
        const arc_read arc = read_arc(at);
        if (shown ? arc.key == shown : (word.used >> (arc.key - 1) & 1u) == 0) {
            if (cell + 1 == word.length) {
                if (arc.ends_word) {
                    keys += static_cast<char>(arc.key);
                    return;
                }
            } else if (arc.target != 0) {
                tally scratch;
                if (tally_of(arc.target, cell + 1, word, scratch).total != 0) {
                    keys += static_cast<char>(arc.key);
                    spell_only(arc.target, cell + 1, word, keys);
                    return;
                }
            }
        }
        if (arc.last)
            return;
        at = arc.next;
    }
}

// Reads through the arcs once: each must be whole and lead inside them, to the start
// of an arc, and the last arc must be marked last, so that no walk can leave them. A
// target behind an arc is checked at once; one ahead, once the arcs up to it are read.
bool arcs_whole(const unsigned char* area, uint32_t size)
{
    // Bits by offset: where an arc starts, and where a target ahead leads.
    std::vector<uint64_t> starts(size / 64 + 1, 0), ahead(size / 64 + 1, 0);
    auto bit = [](std::vector<uint64_t>& bits, uint32_t at) -> uint64_t& { return bits[at / 64]; };
    for (uint32_t at = 0; at < size;) {
        bit(starts, at) |= uint64_t{1} << (at % 64);
        const unsigned b = area[at];
        uint32_t next = at + 1;
        if (!(b & word_arc_short)) {
            uint32_t code = 0;
            for (int part = 0;; part++) {
                if (next >= size || part == word_target_bytes)
                    return false;
                code |= (area[next] & 0x7Fu) << (7 * part);
                if ((area[next++] & 0x80u) == 0)
                    break;
            }
            const int64_t target = code ? word_target_offset(at, code) : 0;
            if (target < 0 || target >= size || (code != 0 && target == 0))
                return false;
            const uint32_t to = static_cast<uint32_t>(target);
            if (to > at)
                bit(ahead, to) |= uint64_t{1} << (to % 64);
            else if (code != 0 && !(bit(starts, to) >> (to % 64) & 1))
                return false;
        } else if ((b & word_arc_last) && next >= size) {
            return false;
        }
        if (next == size && !(b & word_arc_last))
            return false;
        at = next;
    }
    for (size_t i = 0; i < ahead.size(); i++)
        if (ahead[i] & ~starts[i])
            return false;
    return true;
}

// Checks the word file's bytes and, when they are one whole, takes them as the list.
bool use_bytes(const unsigned char* bytes, size_t size, std::string& why)
{
    if (size < sizeof word_file_magic || std::memcmp(bytes, word_file_magic, sizeof word_file_magic - 1) != 0) {
        why = "not a word file";
        return false;
    }
    if (bytes[sizeof word_file_magic - 1] != word_file_magic[sizeof word_file_magic - 1]) {
        why = "a word file of another version";
        return false;
    }
    const uint64_t whole = size < static_cast<size_t>(word_file_head) ? word_file_head + 1
                                                                      : word_file_head + uint64_t{number_at(bytes + 12)};
    if (size != whole) {
        why = size < whole ? "the word file ends too soon" : "the word file runs on past its arcs";
        return false;
    }
    const uint32_t size_of_arcs = number_at(bytes + 12);
    if (!arcs_whole(bytes + word_file_head, size_of_arcs)) {
        why = "a word file with a broken arc";
        return false;
    }
    arcs = bytes + word_file_head;
    arc_bytes = size_of_arcs;
    lengths = bytes + word_file_lengths;
    pairs = bytes + word_file_pairs;
    word_count = number_at(bytes + 8);
    forget_tallies();
    return true;
}

}  // namespace

void clear_word_list()
{
    system_unmap_file(&mapping);
    std::string().swap(held);
    arcs = nullptr;
    arc_bytes = 0;
    lengths = nullptr;
    pairs = nullptr;
    word_count = 0;
    forget_tallies();
}

bool load_word_list(const std::string& path, std::string& why)
{
    clear_word_list();
    if (!system_map_file(path, &mapping, &why))
        return false;
    if (!use_bytes(mapping.bytes, mapping.size, why)) {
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

namespace {

// The last board words matched, with what was found: a computer asks about the same
// board more than once in a turn (to spin or to solve, then which letter), and its
// next turn often finds the board as it was.
struct recent_guess {
    bool held = false;
    int length = 0;
    uint32_t used = 0;
    int pattern[longest_word] = {};
    word_guess guess;
};
constexpr int recent_count = 16;
recent_guess recent[recent_count];
int next_recent = 0;

void forget_recent()
{
    for (recent_guess& r : recent)
        r.held = false;
}

word_guess count_word(const int* pattern, int length, uint32_t used)
{
    word_guess guess;
    if (length < 1 || length > longest_word || arc_bytes == 0)
        return guess;
    for (int i = 0; i < length; i++) {
        if (pattern[i] < 0 || pattern[i] > letter_count)
            return guess;
        if (pattern[i] != 0)
            used |= 1u << (pattern[i] - 1);
    }
    const bool all_hidden = std::all_of(pattern, pattern + length, [](int key) { return key == 0; });
    if (all_hidden && (used & (used - 1)) == 0) {
        // No letter shown, and none or one used: the file holds the answer. The words
        // without the used key u are all but those with it, and of them the ones with
        // key k those with k but not with u.
        const unsigned char* tallies = lengths + 4 * (letter_count + 1) * (length - 1);
        guess.fits = number_at(tallies);
        for (int k = 1; k <= letter_count; k++)
            guess.with_letter[k] = number_at(tallies + 4 * k);
        if (used != 0) {
            const int u = __builtin_ctz(used) + 1;
            const unsigned char* both = pairs + 4 * letter_pairs * (length - 1);
            guess.fits -= guess.with_letter[u];
            for (int k = 1; k <= letter_count; k++)
                if (k != u)
                    guess.with_letter[k] -= number_at(both + 4 * (k < u ? word_pair_index(k, u) : word_pair_index(u, k)));
            guess.with_letter[u] = 0;
        }
        if (guess.fits != 1)
            return guess;
    }
    board_word word{pattern, length, used, {}};
    word.hidden_from[length] = true;
    for (int i = length - 1; i >= 0; i--)
        word.hidden_from[i] = word.hidden_from[i + 1] && pattern[i] == 0;
    new_walk(used);
    tally whole;
    tally_state(0, 0, word, whole);
    guess.fits = whole.total;
    for (int k = 1; k <= letter_count; k++)
        guess.with_letter[k] = whole.with[k - 1];
    if (whole.total == 1)
        spell_only(0, 0, word, guess.only);
    return guess;
}

}  // namespace

word_guess guess_word(const int* pattern, int length, uint32_t used)
{
    if (length < 1 || length > longest_word)
        return count_word(pattern, length, used);
    for (const recent_guess& r : recent)
        if (r.held && r.length == length && r.used == used && std::equal(pattern, pattern + length, r.pattern))
            return r.guess;
    recent_guess& r = recent[next_recent];
    next_recent = (next_recent + 1) % recent_count;
    r.guess = count_word(pattern, length, used);
    r.held = true;
    r.length = length;
    r.used = used;
    std::copy(pattern, pattern + length, r.pattern);
    return r.guess;
}
