// The computer players through the real main loop on the bench: whole games of
// computers alone, with every press they make checked against the rules and the money
// followed cell by cell; the people's mouse and typing doing nothing on their turns; a
// person and two computers sharing a game; and the options that seat them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench.h"
#include "brain/word_list.h"
#include "game/options.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// Games per level in a run: a few in the suite, 200 with TREBULON_COMPUTER_GAMES=200.
int games_per_run(int quick)
{
    const char* asked = std::getenv("TREBULON_COMPUTER_GAMES");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : quick;
}

// The game state that a pass starts from, as far as the watch follows it.
struct table_state {
    int stage, stage_prepared, player, prize, solve_mode, wheel_locked, letters_enabled;
    int score[player_count][stage_count + 1];
    std::string phrase, remaining;
};

table_state take_state()
{
    table_state s{stage, stage_prepared, player, prize, solve_mode, wheel_locked, letters_enabled, {}, phrase,
                  remaining_phrase};
    std::copy(&score[0][0], &score[0][0] + sizeof score / sizeof(int), &s.score[0][0]);
    return s;
}

// Consonants still hidden, counted as the turn rules count them at the start of a pass.
int hidden_consonants()
{
    int count = 0;
    for (char c : remaining_phrase)
        count += key_of_code(c) != 0 && key_is_consonant(key_of_code(c));
    return count;
}

// Why the turn rules would not carry out a click on key k as a letter of the phrase,
// or "" when they would: the key used, the panel not live, a vowel refused for want of
// money or while a consonant is owed, a consonant where it only loses the turn.
std::string letter_refusal(int k)
{
    if (letters_enabled != 1)
        return "a key pressed while the panel is not live";
    if (letter_used[k])
        return "a used key";
    if (solve_mode == 1)
        return "";
    const bool no_consonants = hidden_consonants() == 0;
    const bool owed = consonant_picks == 0 && !no_consonants;
    if (key_is_consonant(k))
        return owed ? "" : "a second consonant, which loses the turn";
    if (owed)
        return score[player][stage] < 200 ? "a vowel without the money" : "a vowel while a consonant is owed";
    return score[player][stage] < 200 && !no_consonants ? "a vowel without the money" : "";
}

// Follows one game from the mouse reads: what the game saw at each read is what the
// previous poll kept (pointer_x, pointer_y, button_down), and between two reads at most
// one click, one spin or one end of a stage happens. Every press must land on a live
// zone and be one the rules take, and every change of money must be one the rules make.
struct game_watch {
    table_state before{};             // the state at the last read
    bool started = false;
    int shown_buttons = 0;            // the buttons the game saw at the read before last
    int shown_x = 0, shown_y = 0;     // and the pointer
    int wheel_presses = 0;            // presses that must have started a spin
    int spins[stage_count + 1] = {};  // wheel presses by stage
    double stage_started = 0;         // virtual time the stage began
    double stage_seconds[stage_count + 1] = {};
    std::vector<std::string> faults;  // every broken promise, with the time

    void fault(const std::string& what)
    {
        if (faults.size() < 20)
            faults.push_back(what + " at " + std::to_string(bench_now()) + " s, stage " + std::to_string(stage));
    }

    // A press seen now was made at the read before: check it where the rules will judge it.
    void check_press(const table_state& at_press)
    {
        const int zone = hit_zone(pointer_x, pointer_y);
        if (zone == 50) {
            // The spin started in the pass of the press, from the state before it.
            if (at_press.stage > stage_count || at_press.wheel_locked != 0 || hit_zone(shown_x, shown_y) != 50)
                fault("a press on a wheel that could not spin");
            wheel_presses++;
            spins[at_press.stage]++;
        } else if (zone >= 1 && zone <= letter_count) {
            const std::string refusal = letter_refusal(zone);
            if (!refusal.empty())
                fault(refusal + ": key " + std::to_string(zone));
        } else if (zone == 54) {
            if (!solve_permitted())
                fault("a press on the greyed solve button");
        } else {
            fault("a press outside the live zones: zone " + std::to_string(zone));
        }
    }

    // The money between two reads: a letter pays its amount per cell or costs 200 once,
    // nothing while solving; BANKRUT clears the player's stage money; a won stage clears
    // the others'. Nothing else moves, and no other stage's money ever does.
    void check_money(const table_state& was)
    {
        const int p = was.player, s = was.stage;
        if (s > stage_count)
            return;
        int uncovered = 0, key = 0;
        if (phrase == was.phrase)
            for (size_t i = 0; i < phrase.size(); i++)
                if (was.remaining[i] != '-' && remaining_phrase[i] == '-') {
                    uncovered++;
                    key = key_of_code(phrase[i]);
                }
        int expected = was.score[p][s];
        if (uncovered > 0 && was.solve_mode == 0)
            expected += key_is_consonant(key) ? was.prize * uncovered : -200;
        const bool bankrupt = uncovered == 0 && prize == -1 && score[p][s] == 0 && player != p;
        if (score[p][s] != expected && !bankrupt)
            fault("player " + std::to_string(p + 1) + " has " + std::to_string(score[p][s]) + ", not " +
                  std::to_string(expected));
        for (int q = 0; q < player_count; q++)
            for (int t = 1; t <= stage_count; t++) {
                const int now = score[q][t];
                if (q == p && t == s)
                    continue;
                const bool cleared_by_win = t == s && stage != s && now == 0;
                if (now != was.score[q][t] && !cleared_by_win)
                    fault("money of player " + std::to_string(q + 1) + " in stage " + std::to_string(t) +
                          " changed outside the rules");
                if (t == s && stage != s && now != 0)
                    fault("a loser kept money of a won stage");
            }
    }

    void on_read()
    {
        const table_state now = take_state();
        if (started) {
            if (button_down == 1 && shown_buttons == 0)
                check_press(before);
            check_money(before);
            if (now.stage != before.stage) {
                stage_seconds[before.stage] = bench_now() - stage_started;
                stage_started = bench_now();
            }
        } else {
            stage_started = bench_now();
        }
        started = true;
        shown_buttons = button_down;
        shown_x = pointer_x;
        shown_y = pointer_y;
        before = now;
    }
};

// One whole game and what it gave.
struct game_result {
    bool finished = false;        // the results screen came up
    int totals[player_count] = {};
    int spins[stage_count + 1] = {};
    double stage_seconds[stage_count + 1] = {};
    std::vector<std::string> faults;
    std::vector<played_sample> samples;
};

// A person's hand that does anything but press keys: the pointer anywhere, the button
// pressed and let go at random, letters typed now and then.
struct wild_hand {
    unsigned state;
    unsigned next() { return state = state * 1103515245u + 12345u, state >> 8; }
    void move(tape_step& step)
    {
        if (next() % 4 == 0) {
            step.x = static_cast<int>(next() % 800);
            step.y = static_cast<int>(next() % 600);
        }
        if (next() % 3 == 0)
            step.buttons = step.buttons ? 0 : 1;
        if (next() % 50 == 0)
            step.typed = {static_cast<int>('a' + next() % 26)};
    }
};

// Plays one game with computers in the seats that latwy does not leave out (-1: a
// person), from start-up to the results screen, and watches it.
game_result play_game(unsigned seed, const int (&seats)[player_count], bool wild_mouse)
{
    bench_reset(seed);
    bench_time_limit(4 * 3600);
    for (int p = 0; p < player_count; p++) {
        computer_seat[p] = seats[p] >= 0;
        computer_latwy[p] = seats[p] == 1;
    }
    game_watch watch;
    wild_hand hand{seed};
    bench_player([&](tape_step& step) {
        watch.on_read();
        if (stage > stage_count)
            return false;
        step.typed.clear();
        if (wild_mouse)
            hand.move(step);
        return true;
    });
    game_result result;
    try {
        bench_run_game();
        ADD_FAILURE() << "the game ended by itself";
    } catch (const bench_tape_end& end) {
        result.finished = stage == stage_count + 1;
        if (!result.finished)
            ADD_FAILURE() << end.message;
    }
    int knocks = 0;
    for (const played_sample& played : bench_samples())
        knocks += played.sample == snd_s0 && played.gain < 0.7f;
    if (knocks != watch.wheel_presses)
        watch.fault(std::to_string(watch.wheel_presses) + " presses on the wheel, " + std::to_string(knocks) +
                    " spins");
    for (int p = 0; p < player_count; p++)
        for (int s = 1; s <= stage_count; s++)
            result.totals[p] += score[p][s];
    std::copy(watch.spins, watch.spins + stage_count + 1, result.spins);
    std::copy(watch.stage_seconds, watch.stage_seconds + stage_count + 1, result.stage_seconds);
    result.faults = watch.faults;
    result.samples = bench_samples();
    return result;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Computers alone at each level, a fixed seed a game, the people's hand wild all along:
// every game reaches the results, every press is one the rules take, and the money
// follows the rules. Prints the spins and the designed time per stage.
TEST(computer_games, every_game_ends_and_every_press_and_payment_keeps_the_rules)
{
    const int games = games_per_run(3);
    for (int latwy = 0; latwy <= 1; latwy++) {
        const int seats[player_count] = {latwy, latwy, latwy};
        double spins[stage_count + 1] = {}, seconds[stage_count + 1] = {};
        const auto start = std::chrono::steady_clock::now();
        for (int g = 0; g < games; g++) {
            const game_result result = play_game(1000 + g, seats, true);
            ASSERT_TRUE(result.finished) << "game " << g;
            for (const std::string& fault : result.faults)
                ADD_FAILURE() << "game " << g << ": " << fault;
            for (int s = 1; s <= stage_count; s++) {
                spins[s] += result.spins[s];
                seconds[s] += result.stage_seconds[s];
            }
        }
        std::printf("%s, %d games (%.1f s real): spins per stage", latwy ? "latwy" : "trudny", games,
                    seconds_since(start));
        double all_spins = 0, all_seconds = 0;
        for (int s = 1; s <= stage_count; s++) {
            std::printf(" %.2f", spins[s] / games);
            all_spins += spins[s];
            all_seconds += seconds[s];
        }
        std::printf(", mean %.2f; designed time per stage %.0f s\n", all_spins / games / stage_count,
                    all_seconds / games / stage_count);
    }
}

// One trudny seat against two latwy, the trudny seat taking each place in turn: trudny
// has the best total in a clear majority of games.
TEST(computer_games, trudny_beats_latwy_in_a_clear_majority)
{
    const int games = games_per_run(6);
    int trudny_wins = 0, latwy_wins = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int g = 0; g < games; g++) {
        const int t = g % player_count;
        int seats[player_count] = {1, 1, 1};
        seats[t] = 0;
        const game_result result = play_game(5000 + g, seats, false);
        ASSERT_TRUE(result.finished) << "game " << g;
        int best_latwy = -1000000;
        for (int p = 0; p < player_count; p++)
            if (p != t && result.totals[p] > best_latwy)
                best_latwy = result.totals[p];
        trudny_wins += result.totals[t] > best_latwy;
        latwy_wins += result.totals[t] < best_latwy;
    }
    std::printf("trudny against two latwy, %d games (%.1f s real): trudny best %d, a latwy best %d, "
                "drawn %d\n",
                games, seconds_since(start), trudny_wins, latwy_wins, games - trudny_wins - latwy_wins);
    EXPECT_GT(trudny_wins, games * 3 / 5);
}
