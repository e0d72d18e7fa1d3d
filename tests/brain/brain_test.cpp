// The computer players' decisions: a table of cases per turn state, a sweep of random
// tables on which every action must be one the rules accept, the view filled from the
// game state, and the brain's sources kept away from the phrase.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"
#include "brain/brain.h"
#include "brain/word_list.h"
#include "puzzle/rules.h"
#include "rules_oracle.h"
#include "shell/state.h"
#include "words_fixture.h"

namespace {

int key(char code) { return key_of_code(code); }

// A small word list: enough to tell the words of the tables below apart.
void use_small_list()
{
    std::vector<std::string> words;
    for (const char* w : {"DOM", "DOK", "DYM", "KOT", "KOC", "LAS", "PIES", "KOTA", "ALA", "MA",
                          "SOK", "ZUPA", "RYBA", "NOS", "WODA", "MAMA", "TATA", "BUT", "SEN"})
        words.push_back(keys_of(w));
    use_words(words);
}

// A table whose board holds the phrase (words in the letter code, rows parted by '|',
// each row starting at its first cell), with every cell of the used letters uncovered,
// as the rules leave the board.
table_view table(const std::string& phrase_rows, const std::string& used, shown_turn turn,
                 int money = 0)
{
    static const int row_first[4] = {1, 12, 25, 38};
    table_view view;
    for (int k = 1; k <= view_cells; k++)
        view.cell_row[k] = k < 12 ? 0 : k < 25 ? 1 : k < 38 ? 2 : 3;
    int row = 0, cell = row_first[0];
    for (char c : phrase_rows) {
        if (c == '|') {
            cell = row_first[++row];
            continue;
        }
        if (c != ' ') {
            const bool shown = used.find(c) != std::string::npos;
            view.cell_kind[cell] = shown ? 2 : 1;
            view.cell_letter[cell] = shown ? key(c) : 0;
        }
        cell++;
    }
    for (char c : used)
        view.letter_used[key(c)] = 1;
    for (int j = 0; j < wheel_field_count; j++)
        view.fields_ahead[j] = 100;
    view.turn = turn;
    view.money[0] = money;
    view.solve_offered = turn == turn_free || turn == turn_no_consonants || turn == turn_solving;
    return view;
}

// The turn the view shows, as the rules judge a letter key by it.
letter_turn letter_turn_of(const table_view& view)
{
    letter_turn turn;
    turn.panel_live = view.turn != turn_waiting && view.turn != turn_spin;
    turn.solving = view.turn == turn_solving;
    turn.consonant_hit = view.turn == turn_free;
    turn.consonants_hidden = view.turn != turn_no_consonants;
    turn.money = view.money[view.player];
    return turn;
}

// Whether the rules would take the action in the view's turn and the game would move on:
// a live zone, never a used key, never a vowel refused for want of money, never a
// consonant where it only loses the turn.
std::string refusal(const table_view& view, const table_action& action)
{
    const bool spin = action.kind == action_spin && charge_possible(action.charge);
    const bool solve = action.kind == action_solve && view.solve_offered;
    if (action.kind == action_letter) {
        if (action.key < 1 || action.key > letter_count)
            return "no letter key";
        return letter_refusal(letter_turn_of(view), action.key, view.letter_used[action.key] != 0);
    }
    switch (view.turn) {
    case turn_waiting:
        return action.kind == action_none ? "" : "acts with no turn to play";
    case turn_spin:
        return spin ? "" : "does not spin";
    case turn_consonant:
        return "no consonant";
    case turn_free:
        return spin || solve ? "" : "no spin, solve or vowel it can pay";
    case turn_no_consonants:
        return spin || solve ? "" : "stands still";
    case turn_solving:
        return "no letter while solving";
    }
    return "unknown turn";
}

computer_mind mind_of(computer_level level, uint32_t seed = 7) { return computer_mind{level, seed}; }

}  // namespace

TEST(brain, trudny_plays_each_turn_state_from_the_board)
{
    use_small_list();
    struct {
        const char* name;
        table_view view;
        action_kind kind;
        char key;  // the letter expected, in the letter code
    } cases[] = {
        // D??: DOM, DOK, DYM fit; M is in two of them, K in one. N, Z, W are commoner
        // consonants in Polish, so only the list can choose M.
        {"consonant from the list", table("DOM", "D", turn_consonant), action_letter, 'M'},
        // With M used and missing, only DOK is left.
        {"never a used key", table("DOK", "DM", turn_consonant), action_letter, 'K'},
        // ?OT and ?A: only KOT and MA fit.
        {"solve on one reading", table("KOT MA", "OTA", turn_free, 500), action_solve, 0},
        // D?M: DOM or DYM: O or Y, even odds: worth a vowel it can pay for.
        {"a likely vowel when it pays", table("DOM", "DM", turn_free, vowel_price), action_letter, 'O'},
        {"no vowel it cannot pay", table("DOM", "DM", turn_free, vowel_price - 1), action_spin, 0},
        // Only vowels hidden: solving enters them free.
        {"solve with no consonant left", table("DOM KOT", "DMKT", turn_no_consonants, 0), action_solve, 0},
        {"the letter of the one reading", table("RYBA", "RBA", turn_solving), action_letter, 'Y'},
        {"spin", table("DOM", "", turn_spin), action_spin, 0},
        {"nothing while waiting", table("DOM", "", turn_waiting), action_none, 0},
    };
    for (auto& c : cases) {
        computer_mind mind = mind_of(level_trudny);
        const table_action action = choose_action(c.view, mind);
        EXPECT_EQ(action.kind, c.kind) << c.name;
        if (c.key) {
            EXPECT_EQ(action.key, key(c.key)) << c.name;
        }
        EXPECT_EQ(refusal(c.view, action), "") << c.name;
    }
}

TEST(brain, latwy_picks_consonants_by_frequency_and_vowels_at_random)
{
    clear_word_list();
    int picked[letter_count + 1] = {};
    computer_mind mind = mind_of(level_latwy, 12345);
    for (int i = 0; i < 3000; i++) {
        const table_view view = table("DOM", "", turn_consonant);
        const table_action action = choose_action(view, mind);
        ASSERT_EQ(refusal(view, action), "");
        picked[action.key]++;
    }
    // Z stands in Polish text about twenty times as often as F.
    EXPECT_GT(picked[key('Z')], 5 * picked[key('F')]);
    EXPECT_GT(picked[key('F')] + picked[key('x')], 0) << "rare consonants still come up";

    // With no consonant left latwy buys any open vowel, at any balance.
    int vowels = 0;
    for (int i = 0; i < 200; i++) {
        const table_view view = table("DOM KOT", "DMKT", turn_no_consonants, 0);
        const table_action action = choose_action(view, mind);
        ASSERT_EQ(refusal(view, action), "");
        vowels += action.kind == action_letter && key_is_vowel(action.key);
    }
    EXPECT_EQ(vowels, 200);

    // In free choice it spins unless it can pay for a vowel, and buys one only now and then.
    int bought_poor = 0, bought_rich = 0;
    for (int i = 0; i < 300; i++) {
        const table_view poor = table("DOM", "DM", turn_free, 199);
        const table_view rich = table("DOM", "DM", turn_free, 1000);
        bought_poor += choose_action(poor, mind).kind == action_letter;
        bought_rich += choose_action(rich, mind).kind == action_letter;
    }
    EXPECT_EQ(bought_poor, 0);
    EXPECT_GT(bought_rich, 30);
    EXPECT_LT(bought_rich, 270);
}

TEST(brain, trudny_aims_the_spin_at_the_best_fields_it_can_see)
{
    clear_word_list();
    // BANKRUT everywhere but five fields of 1500 from 12 to 16 fields on.
    table_view view = table("DOM", "", turn_spin, 800);
    for (int j = 0; j < wheel_field_count; j++)
        view.fields_ahead[j] = j >= 12 && j <= 16 ? 1500 : -1;
    for (uint32_t seed = 1; seed < 30; seed++) {
        computer_mind mind = mind_of(level_trudny, seed);
        const table_action action = choose_action(view, mind);
        ASSERT_EQ(action.kind, action_spin);
        // Whatever the spin's random number, the wheel stops on a field of 1500.
        for (int r = 0; r < unaimed_fields; r++)
            EXPECT_EQ(view.fields_ahead[fields_carried(action.charge, r) % wheel_field_count], 1500)
                << "charge " << action.charge;
    }
}

// Random boards in every turn state, both levels: the action is always one the rules
// take and that moves the game on.
TEST(brain, every_action_is_one_the_rules_take)
{
    use_small_list();
    const char* words[] = {"DOM", "KOT", "LAS", "PIES", "ZUPA", "RYBA", "BUT", "WODA", "MAMA", "JEz",
                           "GRZMOT", "SZCZAW", "ALA", "MA"};
    std::mt19937 random(99);
    for (int round = 0; round < 3000; round++) {
        std::string rows;
        for (int w = 0; w < 4; w++)
            rows += std::string(words[random() % std::size(words)]) + (w == 1 ? "|" : " ");
        std::string used;
        for (int k = 1; k <= letter_count; k++)
            if (random() % 3 == 0)
                used += key_alphabet[k - 1];
        bool consonant_hidden = false, hidden = false;
        for (char c : rows)
            if (c != ' ' && c != '|' && used.find(c) == std::string::npos) {
                hidden = true;
                consonant_hidden = consonant_hidden || key_is_consonant(key(c));
            }
        if (!hidden)
            continue;
        const shown_turn turns_with[] = {turn_spin, turn_consonant, turn_free, turn_solving, turn_waiting};
        const shown_turn turns_without[] = {turn_spin, turn_no_consonants, turn_solving, turn_waiting};
        const shown_turn turn = consonant_hidden ? turns_with[random() % 5] : turns_without[random() % 4];
        table_view view = table(rows, used, turn, static_cast<int>(random() % 600) - 100);
        for (int j = 0; j < wheel_field_count; j++)
            view.fields_ahead[j] = static_cast<int>(random() % 4) * 100 - 1;
        for (computer_level level : {level_latwy, level_trudny}) {
            computer_mind mind = mind_of(level, round + 1);
            const table_action action = choose_action(view, mind);
            ASSERT_EQ(refusal(view, action), "") << "round " << round << " level " << level << " board "
                                                 << rows << " used " << used;
        }
    }
}

// The view is the screen: uncovered letters and used keys, the turn as its prompt shows
// it, and the wheel as it rests; the letters under the tiles stay out of it.
TEST(table_view, copies_what_the_screen_shows_and_nothing_under_the_tiles)
{
    bench_reset();
    init_layout();
    reset_stage_state();
    stage = 2;
    stage_prepared = 1;
    phrase = remaining_phrase = "  DOM";
    cell_kind[3] = 2, cell_letter[3] = key('D'), letter_used[key('D')] = 1;
    cell_kind[4] = 1, cell_letter[4] = key('O');  // not shown: a hidden tile has no glyph
    cell_kind[5] = 1;
    score[1][2] = 450, score[1][1] = 9999;
    player = 1;
    wheel_angle = 36;  // field 2 under the marker: 300, then 250
    const struct {
        int letters, locked, picks, solving, left;
        shown_turn turn;
        int solve_offered;
    } flags[] = {
        {0, 0, 0, 0, 1, turn_spin, 0},          {1, 1, 0, 0, 3, turn_consonant, 0},
        {1, 0, 1, 0, 3, turn_free, 1},          {1, 0, 1, 0, 0, turn_no_consonants, 1},
        {1, 1, 0, 1, 3, turn_solving, 1},       {0, 0, 0, 0, 0, turn_spin, 0},
    };
    for (const auto& f : flags) {
        letters_enabled = f.letters, wheel_locked = f.locked, consonant_picks = f.picks;
        solve_mode = f.solving, consonants_left = f.left;
        table_view view;
        fill_table_view(view);
        EXPECT_EQ(view.turn, f.turn);
        EXPECT_EQ(view.solve_offered, f.solve_offered) << "turn " << f.turn;
        EXPECT_EQ(view.cell_letter[3], key('D'));
        EXPECT_EQ(view.cell_letter[4], 0);
        EXPECT_EQ(view.cell_kind[4], 1);
        EXPECT_EQ(view.letter_used[key('D')], 1);
        EXPECT_EQ(view.money[1], 450);
        EXPECT_EQ(view.player, 1);
        EXPECT_EQ(view.fields_ahead[0], 300);
        EXPECT_EQ(view.fields_ahead[1], 250);
        EXPECT_EQ(view.cell_row[12], 1);
        EXPECT_EQ(view.cell_row[48], 3);
    }
    stage_prepared = 0;
    table_view view;
    fill_table_view(view);
    EXPECT_EQ(view.turn, turn_waiting);
}

// Only the table view reads the game state, and no file of the brain names the phrase
// or includes the puzzle's headers but its rules in numbers: the computers cannot know
// what is under a tile.
TEST(table_view, the_brain_never_reads_the_phrase)
{
    namespace fs = std::filesystem;
    const std::regex phrase_name(R"(\b(phrase|remaining_phrase)\b|puzzle/(?!rules\.h)|hh)");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / "src" / "brain")) {
        files++;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            number++;
            const std::string code = line.substr(0, line.find("//"));
            EXPECT_FALSE(std::regex_search(code, phrase_name)) << entry.path().filename() << ":" << number;
            if (code.find("shell/state.h") != std::string::npos) {
                EXPECT_EQ(entry.path().filename(), "table_view.cpp");
            }
        }
    }
    EXPECT_GE(files, 5);
}
