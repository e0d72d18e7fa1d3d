// The typist through the real main loop: typed letters, Space and Enter act exactly as
// the mouse would, and only where it would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bench.h"
#include "screens/screens.h"
#include "shell/input_feed.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// What a keyboard sends for each key's letter (1..32), small and capital.
const int small_letters[letter_count + 1] = {
    0,   'a', 0x105, 'b', 'c', 0x107, 'd', 'e', 0x119, 'f', 'g', 'h',   'i', 'j',   'k', 'l', 0x142,
    'm', 'n', 0x144, 'o', 0xf3, 'p', 'r', 's', 0x15b, 't', 'u', 'w', 'y', 'z', 0x17a, 0x17c,
};
const int capital_letters[letter_count + 1] = {
    0,   'A', 0x104, 'B', 'C', 0x106, 'D', 'E', 0x118, 'F', 'G', 'H',   'I', 'J',   'K', 'L', 0x141,
    'M', 'N', 0x143, 'O', 0xd3, 'P', 'R', 'S', 0x15a, 'T', 'U', 'W', 'Y', 'Z', 0x179, 0x17b,
};

// The code point of key k's letter, capital or small.
int letter_typed(int k, bool capital) { return capital ? capital_letters[k] : small_letters[k]; }

// True while the feed still has part of a synthetic click to show.
bool feed_busy() { return feed_next_change(bench_now()) >= 0; }

// The zone under the pointer as the game last read it. A player is asked in the middle
// of a poll, which has already set hover_zone aside.
int zone_now() { return hit_zone(mouse_state.x, mouse_state.y); }

// Runs the game until its input ends, by the tape running out or the player stopping,
// and returns what the bench said then: it names the game operations that were waiting.
std::string run_to_end()
{
    try {
        bench_run_game();
        ADD_FAILURE() << "the game ended by itself";
    } catch (const bench_tape_end& end) {
        return end.message;
    }
    return "";
}

// Lays a phrase (in the letter code) on the composed table, all of it hidden, with the
// wheel stopped on 500 and player 1 to choose.
void lay_out(const std::string& text)
{
    compose_backdrop();
    reset_stage_state();
    phrase = remaining_phrase = text;
    for (int i = 1; i <= static_cast<int>(text.size()); i++)
        cell_kind[i] = text[i - 1] > ' ' ? 1 : 0;
    prize = 500;
    player = 1;
    consonants_left = 1;
}

// Uncovers every cell of a letter (in the letter code) as an earlier turn would have.
void uncover(char code)
{
    for (size_t i = 0; i < phrase.size(); i++)
        if (phrase[i] == code) {
            cell_kind[i + 1] = 2;
            cell_letter[i + 1] = key_of_code(code);
            remaining_phrase[i] = '-';
        }
    letter_used[key_of_code(code)] = 1;
}

// The turn states by their flags: letters_enabled, wheel_locked, consonant_picks,
// solve_mode.
const int spin_state[4] = {0, 0, 0, 0};
const int consonant_owed[4] = {1, 1, 0, 0};
const int free_choice[4] = {1, 0, 1, 0};
const int solving[4] = {1, 1, 0, 1};

void enter(const int flags[4])
{
    letters_enabled = flags[0];
    wheel_locked = flags[1];
    consonant_picks = flags[2];
    solve_mode = flags[3];
}

// One trial on a table: `set_up` prepares it at the trial's first read, `script` decides
// its reads 1..reads (the real pointer rests on the board unless it says otherwise), and
// `record` looks at the outcome at the read after the last.
struct trial {
    std::function<void()> set_up;
    std::function<void(int, tape_step&)> script;
    int reads;
    std::function<void()> record;
};

// Plays trials one after the other in one game; returns what was waiting for the read
// after the last.
std::string play(const std::vector<trial>& trials)
{
    size_t current = 0;
    int read = 0;
    bench_player([&](tape_step& step) {
        step = tape_step{0, 300, 200, 0, {}};
        if (current < trials.size() && read == trials[current].reads) {
            if (trials[current].record)
                trials[current].record();
            current++;
            read = 0;
        }
        if (current == trials.size())
            return false;
        if (++read == 1)
            trials[current].set_up();
        trials[current].script(read, step);
        return true;
    });
    return run_to_end();
}

// "KOTA I PSA" in the letter code: consonants K, T, P, S; vowels O, I and A (twice).
const char* const kota = "KOTA I PSA";

}  // namespace

// Every row is typed on a fresh solving turn whose phrase holds each letter once, so a
// letter's key takes the click and uncovers it; the others leave everything untouched.
TEST(typist, typed_characters_choose_their_keys_or_nothing)
{
    struct row {
        int code_point;
        int key;
    } rows[] = {
        {'a', 1},    {'A', 1},    {0x105, 2},  {0x104, 2},  {'b', 3},    {'C', 4},    {0x107, 5},
        {0x106, 5},  {'d', 6},    {'e', 7},    {0x119, 8},  {0x118, 8},  {'f', 9},    {'g', 10},
        {'h', 11},   {'i', 12},   {'j', 13},   {'k', 14},   {'l', 15},   {0x142, 16}, {0x141, 16},
        {'m', 17},   {'N', 18},   {0x144, 19}, {0x143, 19}, {'o', 20},   {0xf3, 21},  {0xd3, 21},
        {'p', 22},   {'r', 23},   {'s', 24},   {0x15b, 25}, {0x15a, 25}, {'t', 26},   {'u', 27},
        {'w', 28},   {'y', 29},   {'z', 30},   {'Z', 30},   {0x17a, 31}, {0x179, 31}, {0x17c, 32},
        {0x17b, 32},
        // No key: letters the panel lacks (x is the phrases' own code for Ź, not a key
        // of the player's), digits, a blank, other alphabets' letters, Enter in solve mode.
        {'q', 0},    {'Q', 0},    {'v', 0},    {'V', 0},    {'x', 0},    {'X', 0},    {'0', 0},
        {'7', 0},    {' ', 0},    {'-', 0},    {0xe9, 0},   {0xe4, 0},   {0x410, 0},  {'\r', 0},
    };
    bench_reset(5);
    stage_prepared = 1;
    size_t next = 0;
    int idle_reads = 0, clicked[std::size(rows)], zone[std::size(rows)], used[std::size(rows)];
    bench_player([&](tape_step& step) {
        // The real mouse shifts by a pixel for each row, so the pointer left resting on
        // the last row's key goes back to it.
        step = tape_step{0, 300 + static_cast<int>(next % 2), 200, 0, {}};
        if (next == std::size(rows))
            return false;
        if (idle_reads == 0) {
            lay_out(key_alphabet);
            enter(solving);
            clicked_key = 0;
            step.typed = {rows[next].code_point};
            idle_reads = 1;
            return true;
        }
        // Two reads with nothing left to show: the click has acted, and the pointer has
        // stayed on its key, or never left the board.
        if (feed_busy() || idle_reads++ < 2)
            return true;
        clicked[next] = clicked_key;
        zone[next] = zone_now();
        used[next] = rows[next].key ? letter_used[rows[next].key] : 0;
        next++;
        idle_reads = 0;
        return true;
    });
    run_to_end();
    ASSERT_EQ(next, std::size(rows));
    for (size_t i = 0; i < std::size(rows); i++) {
        char where[32];
        std::snprintf(where, sizeof where, "U+%04X", rows[i].code_point);
        EXPECT_EQ(clicked[i], rows[i].key) << where;
        EXPECT_EQ(zone[i], rows[i].key) << where;
        EXPECT_EQ(used[i], rows[i].key ? 1 : 0) << where;
    }
    EXPECT_EQ(bench_stray_draws(), 0);
}

// A stage from its first spin to its last letter with the real mouse lying still on the
// board: Space to spin, a hidden consonant, Enter, then the rest of the phrase letter by
// letter, capitals and small letters in turn.
TEST(typist, a_whole_stage_is_played_from_the_keyboard_alone)
{
    bench_reset(11);
    int reads_in_spin = 0, spins = 0, typed = 0;
    bool was_spinning = false;
    bench_player([&](tape_step& step) {
        step = tape_step{0, 300, 200, 0, {}};
        if (stage != 1)
            return false;
        if (stage_prepared == 0)
            return true;
        bool spin_turn = letters_enabled == 0 && wheel_locked == 0 && solve_mode == 0;
        if (spin_turn) {
            // Space down for five reads, up for one, until the wheel has been spun.
            if (reads_in_spin++ % 6 < 5)
                step.keys = {ALLEGRO_KEY_SPACE};
            was_spinning = true;
            return true;
        }
        spins += was_spinning;
        was_spinning = false;
        reads_in_spin = 0;
        if (feed_busy())
            return true;
        int wanted = 0;
        for (char c : remaining_phrase) {
            int k = key_of_code(c);
            if (k != 0 && letter_used[k] == 0 && (solve_mode == 1 || key_is_consonant(k)))
                wanted = wanted ? wanted : k;
        }
        if (solve_mode == 0 && (consonant_picks == 1 || consonants_left == 0))
            step.typed = {'\r'};
        else if (letters_enabled == 1 && wanted != 0)
            step.typed = {letter_typed(wanted, ++typed % 2 == 0)};
        return true;
    });
    run_to_end();
    EXPECT_EQ(stage, 2);
    EXPECT_GT(spins, 0);
    EXPECT_GT(typed, 2);
    // The stage's winner alone keeps money for it, and it was paid by a spin.
    int winners = 0;
    for (int p = 0; p < player_count; p++)
        winners += score[p][1] > 0;
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(bench_stray_draws(), 0);
}

// The same seed, one run holding the mouse on the wheel and one holding Space with the
// mouse on the board: the same charge, travel, field, frames and time.
TEST(typist, space_held_for_a_full_charge_spins_as_the_mouse_held_on_the_wheel)
{
    struct outcome {
        int angle, prize, frames;
        double time;
        unsigned screen;
        size_t samples;
    } runs[2];
    for (int by_space = 0; by_space < 2; by_space++) {
        bench_reset(23);
        int read = 0;
        bench_player([&](tape_step& step) {
            step = tape_step{0, 300, 200, 0, {}};
            if (wheel_locked == 1 || letters_enabled == 1 || wheel_angle != 0)
                return false;  // the wheel has stopped
            read++;
            if (by_space) {
                step.keys = {ALLEGRO_KEY_SPACE};
            } else if (read >= 2) {
                // Onto the wheel for a read, then the button down, as the typist does it.
                step.x = 702, step.y = 470;
                step.buttons = read >= 3 ? 1 : 0;
            }
            return true;
        });
        run_to_end();
        runs[by_space] = {wheel_angle, prize, bench_frames(), bench_now(),
                          bench_hash(bench_screen()), bench_samples().size()};
    }
    // 41 ticks make a force of 46, so the wheel travels 46 to 50 fields from 0.
    int field = runs[0].angle / 18;
    EXPECT_EQ(runs[0].angle % 18, 0);
    EXPECT_TRUE(field >= 6 && field <= 10) << "angle " << runs[0].angle;
    EXPECT_EQ(runs[1].angle, runs[0].angle);
    EXPECT_EQ(runs[1].prize, runs[0].prize);
    EXPECT_EQ(runs[1].frames, runs[0].frames);
    EXPECT_EQ(runs[1].time, runs[0].time);
    EXPECT_EQ(runs[1].samples, runs[0].samples);
    EXPECT_EQ(runs[1].screen, runs[0].screen);
}

// Each refusal of the rules, and each key that takes no click, met once by a mouse click
// and once by the letter typed: the same turn, money, keys, message and screen.
TEST(typist, a_letter_typed_where_the_rules_refuse_a_click_is_refused_the_same_way)
{
    struct row {
        const char* refusal;
        const int* state;
        int money;
        char letter;  // in the letter code
        char uncovered;
    } rows[] = {
        {"Masz za mało kasy", consonant_owed, 199, 'A', 0},
        {"Strata kolejki (a vowel while a consonant is owed)", consonant_owed, 200, 'O', 0},
        {"Strata kolejki (a second consonant)", free_choice, 500, 'P', 'K'},
        {"Nie ma takiej litery (solving)", solving, 0, 'E', 0},
        {"a key used already", free_choice, 500, 'K', 'K'},
        {"the letters veiled before the spin", spin_state, 500, 'S', 0},
    };
    struct outcome {
        int flags[4], player, money, used, clicked;
        unsigned screen;
        double time;
    } runs[std::size(rows)][2];
    std::vector<trial> trials;
    double began = 0;
    for (const row& r : rows)
        for (int typed = 0; typed < 2; typed++) {
            int k = key_of_code(r.letter);
            outcome& out = runs[&r - rows][typed];
            trials.push_back(
                {[&r, &began] {
                     began = bench_now();
                     lay_out(kota);
                     enter(r.state);
                     score[1][1] = r.money;
                     clicked_key = 0;
                     if (r.uncovered)
                         uncover(r.uncovered);
                 },
                 // Two reads on the board first, so the trial before leaves no trace.
                 [k, typed](int read, tape_step& step) {
                     if (typed && read == 3)
                         step.typed = {letter_typed(k, false)};
                     if (!typed && read >= 3) {
                         step.x = key_x[k] + 14, step.y = key_y[k] + 17;
                         step.buttons = read == 4 ? 1 : 0;
                     }
                 },
                 12,
                 [&out, k, &began] {
                     out = {{letters_enabled, wheel_locked, consonant_picks, solve_mode},
                            player, score[1][1], letter_used[k], clicked_key,
                            bench_hash(bench_screen()), bench_now() - began};
                 }});
        }
    bench_reset(3);
    stage_prepared = 1;
    play(trials);
    for (const row& r : rows) {
        const outcome* run = runs[&r - rows];
        for (int f = 0; f < 4; f++)
            EXPECT_EQ(run[1].flags[f], run[0].flags[f]) << r.refusal << ", flag " << f;
        EXPECT_EQ(run[1].player, run[0].player) << r.refusal;
        EXPECT_EQ(run[1].money, run[0].money) << r.refusal;
        EXPECT_EQ(run[1].used, run[0].used) << r.refusal;
        EXPECT_EQ(run[1].clicked, run[0].clicked) << r.refusal;
        EXPECT_EQ(run[1].screen, run[0].screen) << r.refusal;
        EXPECT_NEAR(run[1].time, run[0].time, 1e-9) << r.refusal;
    }
}

// Space and Enter where the mouse on the wheel or on the solve button would do nothing
// leave even the pointer where it is; where it would act, they act.
TEST(typist, space_and_enter_act_only_where_the_mouse_would)
{
    struct row {
        const char* moment;
        const int* state;
        int stage_now, consonants;
        bool space;     // Space held; otherwise Enter typed
        bool acts;      // the wheel spins, or solve mode begins
    } rows[] = {
        {"Space before the spin", spin_state, 1, 1, true, true},
        {"Space while a consonant is owed", consonant_owed, 1, 1, true, false},
        {"Space while solving", solving, 1, 1, true, false},
        {"Space on the results", spin_state, 6, 1, true, false},
        {"Enter after a consonant was hit", free_choice, 1, 1, false, true},
        {"Enter with no consonant left", consonant_owed, 1, 0, false, true},
        {"Enter while a consonant is owed", consonant_owed, 1, 1, false, false},
        {"Enter before the spin", spin_state, 1, 0, false, false},
        {"Enter on the results", spin_state, 6, 1, false, false},
    };
    for (const row& r : rows) {
        bench_reset(3);
        stage = r.stage_now;
        stage_prepared = 1;
        int far_zone = 0;
        std::string waiting = play({{
            [&] {
                lay_out(kota);
                enter(r.state);
                consonants_left = r.consonants;
                if (r.consonants == 0)
                    for (char c : {'K', 'T', 'P', 'S'})
                        uncover(c);
            },
            [&](int read, tape_step& step) {
                if (r.space)
                    step.keys = {ALLEGRO_KEY_SPACE};
                else if (read == 2)
                    step.typed = {'\r'};
                far_zone = zone_now() != 0 ? zone_now() : far_zone;
            },
            8, nullptr}});
        // Space held through the reads keeps a spin charging when the last read comes.
        bool acted = r.space ? waiting.find("spin_wheel") != std::string::npos : solve_mode == 1;
        EXPECT_EQ(acted, r.acts) << r.moment;
        if (!r.acts) {
            EXPECT_EQ(far_zone, 0) << r.moment << ": the pointer left the board";
        }
    }
}

// A refused letter's message stays while the pointer rests on the key it typed, as it
// stays under a mouse left there; the real mouse moving takes the pointer back and
// wipes it.
TEST(typist, the_pointer_rests_on_the_typed_key_until_the_real_mouse_moves)
{
    bench_reset(3);
    stage_prepared = 1;
    int message_shown_at = 0, message_gone_at = 0;
    play({{
        [&] {
            lay_out(kota);
            enter(consonant_owed);
            score[1][1] = 0;
        },
        [&](int read, tape_step& step) {
            if (read == 2)
                step.typed = {'a'};
            if (read >= 40)
                step.x = 310;
            // From read 2 on, the screen shows the table as the set-up composed it.
            bool strip_bare = bench_region_difference(bench_screen(), 150, 410, backdrop, 150,
                                                      410, 230, 28) == 0;
            if (read >= 2 && !strip_bare && !message_shown_at)
                message_shown_at = read;
            if (strip_bare && message_shown_at && !message_gone_at)
                message_gone_at = read;
        },
        45, nullptr}});
    // Typed at read 2, pressed at read 3, acted on one poll late, in pass 4: its frame is
    // the screen at read 5.
    EXPECT_EQ(message_shown_at, 5);
    // The real mouse moves at read 40; its position reaches the zone one poll late.
    EXPECT_EQ(message_gone_at, 42);
    EXPECT_EQ(clicked_key, key_of_code('A'));
    EXPECT_EQ(letters_enabled, 1);
}

// A letter typed while the real mouse holds the info panel open waits for the button to
// come up: the panel stays as long as the hand holds it, then the letter is clicked.
TEST(typist, a_letter_typed_while_a_real_button_is_held_waits_for_its_release)
{
    bench_reset(3);
    stage_prepared = 1;
    int panel_closed_at = 0;
    bool panel_seen = false;
    play({{
        [&] {
            lay_out(kota);
            enter(consonant_owed);
        },
        [&](int read, tape_step& step) {
            // The info panel's green frame along its top edge.
            int green = 0;
            for (int x = 300; x < 400; x++) {
                unsigned char r, g, b;
                al_unmap_rgb(al_get_pixel(bench_screen(), x, 149), &r, &g, &b);
                green += r == 111 && g == 222 && b == 111;
            }
            panel_seen = panel_seen || green > 50;
            if (panel_seen && green <= 50 && !panel_closed_at)
                panel_closed_at = read;
            if (read >= 3)
                step.x = 300, step.y = 583;  // "INFO"
            step.buttons = read >= 3 && read < 20 ? 1 : 0;
            if (read == 6)
                step.typed = {'k'};
        },
        30, nullptr}});
    EXPECT_TRUE(panel_seen);
    EXPECT_GE(panel_closed_at, 20);
    EXPECT_EQ(clicked_key, key_of_code('K'));
}
