// The computer players' decisions, from the table view alone.
#include "brain/brain.h"

#include <vector>

#include "brain/word_list.h"
#include "puzzle/rules.h"

// How often each letter stands in Polish text, in hundredths of a percent, by key.
static const int letter_frequency[letter_count + 1] = {
    0,   891, 99,  147, 396, 40,  325, 766, 111, 30,  142, 108, 821, 228, 351, 210, 182,
    280, 552, 20,  775, 85,  313, 469, 432, 66,  398, 250, 465, 376, 564, 6,   83,
};

// What a lost turn is taken to be worth when aiming the spin. The vowel's price and
// what a charge does to the wheel are the rules' own (puzzle/rules.h, wheel/wheel_rules.h).
constexpr int turn_worth = 300;

// A vowel is bought only when the word list gives it at least this chance of being there.
constexpr double vowel_worth_buying = 0.5;

// latwy buys a vowel it can afford about one time in this many.
constexpr int latwy_vowel_odds = 3;

// A random number 0..n - 1 from the seat's own sequence.
static int random_below(computer_mind& mind, int n)
{
    uint32_t x = mind.random ? mind.random : 1;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mind.random = x;
    return static_cast<int>(x % static_cast<uint32_t>(n));
}

// The letters a choice is made among.
enum letter_class { any_letter, consonants, vowels };

// 1 when key k is free on the panel and of the wanted class.
static int key_open(const table_view& view, int k, letter_class wanted)
{
    if (view.letter_used[k])
        return 0;
    return wanted == any_letter || (wanted == consonants ? key_is_consonant(k) : key_is_vowel(k));
}

// The open key of the class that scores best, the letter's share of Polish text
// breaking ties; 0 when every key of the class is used.
static int best_key(const table_view& view, letter_class wanted, const double* score)
{
    int best = 0;
    for (int k = 1; k <= letter_count; k++) {
        if (!key_open(view, k, wanted))
            continue;
        if (best == 0 || score[k] > score[best] ||
            (score[k] == score[best] && letter_frequency[k] > letter_frequency[best]))
            best = k;
    }
    return best;
}

// An open key of the class drawn at random, weighted by how often it stands in Polish
// text when by_frequency is set; 0 when every key of the class is used.
static int random_key(const table_view& view, letter_class wanted, bool by_frequency,
                      computer_mind& mind)
{
    int total = 0;
    for (int k = 1; k <= letter_count; k++)
        if (key_open(view, k, wanted))
            total += by_frequency ? letter_frequency[k] : 1;
    if (total == 0)
        return 0;
    int pick = random_below(mind, total);
    for (int k = 1; k <= letter_count; k++) {
        if (!key_open(view, k, wanted))
            continue;
        pick -= by_frequency ? letter_frequency[k] : 1;
        if (pick < 0)
            return k;
    }
    return 0;
}

// What the board tells about the hidden letters, word by word against the word list.
struct board_reading {
    double odds[letter_count + 1] = {};  // the chance that key k hides somewhere on the board
    bool single = true;                  // every word with a hidden letter fits one word only
};

// One word of the board: a run of tiles in one row.
struct board_word {
    int first = 0;                 // its first cell
    int length = 0;                // its cells
    int pattern[longest_word] = {};  // the key shown in each cell, 0 for a hidden one
    int hidden = 0;                // cells still hidden
};

// The words of the board, as runs of tiles between empty cells and row ends.
static std::vector<board_word> board_words(const table_view& view)
{
    std::vector<board_word> words;
    for (int k = 1; k <= view_cells; k++) {
        if (view.cell_kind[k] == 0)
            continue;
        const bool starts = k == 1 || view.cell_kind[k - 1] == 0 || view.cell_row[k - 1] != view.cell_row[k];
        if (starts)
            words.push_back(board_word{k});
        board_word& word = words.back();
        if (word.length < longest_word)
            word.pattern[word.length] = view.cell_kind[k] == 2 ? view.cell_letter[k] : 0;
        word.length++;
        word.hidden += view.cell_kind[k] == 1;
    }
    return words;
}

// The chance of each open letter in a word the list does not know: each hidden cell
// holds a letter as often as Polish text has it among the letters still open.
static void odds_by_frequency(const table_view& view, int hidden, double* miss)
{
    int open_total = 0;
    for (int k = 1; k <= letter_count; k++)
        open_total += view.letter_used[k] ? 0 : letter_frequency[k];
    for (int k = 1; k <= letter_count; k++) {
        if (view.letter_used[k] || open_total == 0)
            continue;
        const double share = static_cast<double>(letter_frequency[k]) / open_total;
        for (int i = 0; i < hidden; i++)
            miss[k] *= 1 - share;
    }
}

// Matches every word of the board with a hidden letter against the word list. A letter
// is missing from the board only when it is missing from every word, so the words'
// chances of missing it multiply.
static board_reading read_board(const table_view& view)
{
    uint32_t used = 0;
    for (int k = 1; k <= letter_count; k++)
        if (view.letter_used[k])
            used |= 1u << (k - 1);
    double miss[letter_count + 1];
    for (double& m : miss)
        m = 1;
    board_reading reading;
    for (const board_word& word : board_words(view)) {
        if (word.hidden == 0)
            continue;
        const word_guess guess = word.length <= longest_word
                                     ? guess_word(word.pattern, word.length, used)
                                     : word_guess{};
        reading.single = reading.single && guess.fits == 1;
        if (guess.fits == 0) {
            odds_by_frequency(view, word.hidden, miss);
            continue;
        }
        for (int k = 1; k <= letter_count; k++)
            miss[k] *= 1 - static_cast<double>(guess.with_letter[k]) / guess.fits;
    }
    for (int k = 1; k <= letter_count; k++)
        reading.odds[k] = view.letter_used[k] ? 0 : 1 - miss[k];
    return reading;
}

// What landing on a field is worth to the player: an amount is paid per letter found,
// STOP costs the turn, BANKRUT the turn and the stage's money.
static int field_worth(const table_view& view, int value)
{
    if (value > 0)
        return value;
    return value == 0 ? -turn_worth : -turn_worth - view.money[view.player];
}

// trudny watches the wheel: of the charges that carry it to the best window of five
// fields (the random part of the spin), one at random.
static int aimed_charge(const table_view& view, computer_mind& mind)
{
    int best_worth = 0, best_count = 0, chosen = 1;
    for (int n = 1; n <= longest_charge; n++) {
        int worth = 0;
        for (int r = 0; r < unaimed_fields; r++)
            worth += field_worth(view, view.fields_ahead[(n + charge_fields + r) % wheel_field_count]);
        if (best_count == 0 || worth > best_worth) {
            best_worth = worth;
            best_count = 0;
        }
        if (worth == best_worth && random_below(mind, ++best_count) == 0)
            chosen = n;
    }
    return chosen;
}

static table_action spin(int charge) { return {action_spin, charge, 0}; }
static table_action letter(int key) { return {action_letter, 0, key}; }
static table_action solve() { return {action_solve, 0, 0}; }

// A consonant is owed. One is always open here, since a consonant is still hidden and a
// hidden letter's key is never used; any open key is only the last resort of a view
// that breaks that rule.
static table_action owed_consonant(const table_view& view, computer_mind& mind)
{
    int key;
    if (mind.level == level_trudny) {
        const board_reading reading = read_board(view);
        key = best_key(view, consonants, reading.odds);
    } else {
        key = random_key(view, consonants, true, mind);
    }
    if (key == 0)
        key = random_key(view, any_letter, false, mind);
    return key ? letter(key) : table_action{};
}

// trudny solves once one reading of the board is left, buys a vowel that the list makes
// likely while it can pay for it, and spins otherwise.
static table_action trudny_free_choice(const table_view& view, computer_mind& mind)
{
    const board_reading reading = read_board(view);
    if (reading.single && view.solve_offered)
        return solve();
    const int vowel = best_key(view, vowels, reading.odds);
    if (vowel && view.money[view.player] >= vowel_price && reading.odds[vowel] >= vowel_worth_buying)
        return letter(vowel);
    return spin(aimed_charge(view, mind));
}

// latwy now and then buys a vowel it can afford, any vowel, and spins otherwise.
static table_action latwy_free_choice(const table_view& view, computer_mind& mind)
{
    const int vowel = random_key(view, vowels, false, mind);
    if (vowel && view.money[view.player] >= vowel_price && random_below(mind, latwy_vowel_odds) == 0)
        return letter(vowel);
    return spin(1 + random_below(mind, longest_charge));
}

// Only vowels are hidden. trudny solves: in solve mode each vowel is entered free, and a
// wrong one only passes the turn, as a wrong vowel bought would. latwy buys vowels at
// random, at any balance, as the rules allow here.
static table_action no_consonants(const table_view& view, computer_mind& mind)
{
    if (mind.level == level_trudny && view.solve_offered)
        return solve();
    const int vowel = random_key(view, vowels, false, mind);
    if (vowel)
        return letter(vowel);
    return view.solve_offered ? solve() : spin(1 + random_below(mind, longest_charge));
}

// Solving: the letter most likely hidden, by the word list for trudny and by the
// letters' shares of Polish text for latwy. Any open key is taken; a wrong one passes
// the turn.
static table_action solving_letter(const table_view& view, computer_mind& mind)
{
    double odds[letter_count + 1] = {};
    if (mind.level == level_trudny) {
        const board_reading reading = read_board(view);
        for (int k = 1; k <= letter_count; k++)
            odds[k] = reading.odds[k];
    }
    const int key = best_key(view, any_letter, odds);
    return key ? letter(key) : table_action{};
}

table_action choose_action(const table_view& view, computer_mind& mind)
{
    switch (view.turn) {
    case turn_spin:
        return spin(mind.level == level_trudny ? aimed_charge(view, mind)
                                               : 1 + random_below(mind, longest_charge));
    case turn_consonant:
        return owed_consonant(view, mind);
    case turn_free:
        return mind.level == level_trudny ? trudny_free_choice(view, mind)
                                          : latwy_free_choice(view, mind);
    case turn_no_consonants:
        return no_consonants(view, mind);
    case turn_solving:
        return solving_letter(view, mind);
    case turn_waiting:
        break;
    }
    return {};
}
