// The computer players through the real main loop on the bench: whole games of
// computers alone at each level, with a person's hand wild on the mouse all along, every
// press they make checked against the rules and the game state watched after every
// pass; and one trudny seat against two latwy. Prints spins and designed time per stage,
// and the win shares. CI plays a few games; by hand
//   computer_play_tests --games=200         (or TREBULON_COMPUTER_GAMES=200)
// and game G of a run (its seed 1000 + G alone, 5000 + G against latwy) is replayed with
//   computer_play_tests --from=G --games=1
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play.h"
#include "rules_oracle.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

int games_to_play = 4;  // --games=N, or TREBULON_COMPUTER_GAMES: games per level and per test
int first_game = 0;     // --from=G: the first game's number

// Consonants still hidden, counted as the turn rules count them at the start of a pass.
int hidden_consonants()
{
    int count = 0;
    for (char c : remaining_phrase)
        count += key_of_code(c) != 0 && key_is_consonant(key_of_code(c));
    return count;
}

// Why the turn rules would not carry out a click on key k as a letter of the phrase in
// the turn as it stands, or "" when they would.
std::string letter_refusal_now(int k)
{
    letter_turn turn;
    turn.panel_live = letters_enabled == 1;
    turn.solving = solve_mode == 1;
    turn.consonant_hit = consonant_picks != 0;
    turn.consonants_hidden = hidden_consonants() > 0;
    turn.money = score[player][stage];
    return letter_refusal(turn, k, letter_used[k] != 0);
}

// Follows the presses from the mouse reads. At each read the poll has just kept the
// pointer and buttons its pass acts on (pointer_x, pointer_y, button_down), and the game
// state is still as the pass will judge them; a press is a button down that the poll
// before did not see. Every press must land on a live zone and be one the rules take.
struct press_watch {
    int shown_buttons = 0;            // the buttons the poll before kept
    int shown_x = 0, shown_y = 0;     // and the pointer
    int wheel_presses = 0;            // presses that must have started a spin
    int spins[stage_count + 1] = {};  // wheel presses by stage
    int last_stage = 1;               // the stage at the last read
    double stage_started = 0;         // virtual time the stage began
    double stage_seconds[stage_count + 1] = {};
    std::vector<std::string> faults;  // every broken promise, with the time

    void fault(const std::string& what)
    {
        if (faults.size() < 20)
            faults.push_back(what + " at " + std::to_string(bench_now()) + " s, stage " + std::to_string(stage));
    }

    void check_press()
    {
        const int zone = hit_zone(pointer_x, pointer_y);
        if (zone == zone_wheel) {
            if (stage > stage_count || wheel_locked != 0 || hit_zone(shown_x, shown_y) != zone_wheel)
                fault("a press on a wheel that could not spin");
            wheel_presses++;
            spins[stage]++;
        } else if (zone >= 1 && zone <= letter_count) {
            const std::string refusal = letter_refusal_now(zone);
            if (!refusal.empty())
                fault(refusal + ": key " + std::to_string(zone));
        } else if (zone == zone_solve) {
            if (!solve_permitted())
                fault("a press on the greyed solve button");
        } else {
            fault("a press outside the live zones: zone " + std::to_string(zone));
        }
    }

    void on_read()
    {
        if (button_down == 1 && shown_buttons == 0)
            check_press();
        if (stage != last_stage) {
            stage_seconds[last_stage] = bench_now() - stage_started;
            stage_started = bench_now();
            last_stage = stage;
        }
        shown_buttons = button_down;
        shown_x = pointer_x;
        shown_y = pointer_y;
    }
};

// One whole game and what it gave.
struct game_result {
    bool finished = false;  // the results screen came up
    int totals[player_count] = {};
    int spins[stage_count + 1] = {};
    double stage_seconds[stage_count + 1] = {};
    std::vector<std::string> faults;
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
        step.typed.clear();
        if (next() % 50 == 0)
            step.typed = {static_cast<int>('a' + next() % 26)};
    }
};

// Plays one game with a computer in every seat, level by seat (1 latwy, 0 trudny), from
// start-up to the results screen, pixels skipped, and watches it.
game_result play_game(unsigned seed, const int (&latwy)[player_count], bool wild_mouse)
{
    bench_reset(seed);
    bench_skip_pixels(true);
    bench_time_limit(1e9);  // the watch's stuck detector decides instead
    for (int p = 0; p < player_count; p++) {
        computer_seat[p] = 1;
        computer_latwy[p] = latwy[p];
    }
    watch_start();
    press_watch presses;
    wild_hand hand{seed};
    bench_player([&](tape_step& step) {
        watch_pass();
        presses.on_read();
        if (stage > stage_count)
            return false;
        if (wild_mouse)
            hand.move(step);
        return true;
    });
    game_result result;
    try {
        bench_run_game();
        result.faults.push_back("the game ended by itself");
    } catch (const bench_tape_end& end) {
        result.finished = stage == stage_count + 1;
        if (!result.finished)
            result.faults.push_back(end.message);
    } catch (const watch_alarm& alarm) {
        result.faults.push_back(alarm.message);
    } catch (const bench_failure& failure) {
        result.faults.push_back("the game stopped: " + failure.message);
    }
    // Every press on the wheel starts a spin, and every spin knocks softly as it starts.
    int knocks = 0;
    for (const played_sample& played : bench_samples())
        knocks += played.sample == snd_s0 && played.gain < 0.7f;
    if (result.finished && knocks != presses.wheel_presses)
        presses.fault(std::to_string(presses.wheel_presses) + " presses on the wheel, " +
                      std::to_string(knocks) + " spins");
    for (int p = 0; p < player_count; p++)
        for (int s = 1; s <= stage_count; s++)
            result.totals[p] += score[p][s];
    std::copy(presses.spins, presses.spins + stage_count + 1, result.spins);
    std::copy(presses.stage_seconds, presses.stage_seconds + stage_count + 1, result.stage_seconds);
    result.faults.insert(result.faults.end(), presses.faults.begin(), presses.faults.end());
    bench_player(nullptr);
    shut_down();
    return result;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Computers alone at each level, a fixed seed a game, a person's hand wild on the mouse
// all along: every game reaches the results, every press is one the rules take, the
// money follows the rules, and the hand never acts.
TEST(computer_play, every_game_ends_and_every_press_and_payment_keeps_the_rules)
{
    for (int level = 0; level <= 1; level++) {
        const int latwy[player_count] = {level, level, level};
        double spins[stage_count + 1] = {}, seconds[stage_count + 1] = {};
        const auto start = std::chrono::steady_clock::now();
        for (int g = first_game; g < first_game + games_to_play; g++) {
            const game_result result = play_game(1000 + g, latwy, true);
            for (const std::string& fault : result.faults)
                ADD_FAILURE() << (level ? "latwy" : "trudny") << " game of seed " << 1000 + g << ": " << fault;
            for (int s = 1; s <= stage_count; s++) {
                spins[s] += result.spins[s];
                seconds[s] += result.stage_seconds[s];
            }
        }
        std::printf("computers alone, %s, %d games (%.1f s real): spins per stage", level ? "latwy" : "trudny",
                    games_to_play, seconds_since(start));
        double all_spins = 0, all_seconds = 0;
        for (int s = 1; s <= stage_count; s++) {
            std::printf(" %.2f", spins[s] / games_to_play);
            all_spins += spins[s];
            all_seconds += seconds[s];
        }
        std::printf(", mean %.2f; designed time per stage %.0f s\n",
                    all_spins / games_to_play / stage_count, all_seconds / games_to_play / stage_count);
    }
}

// One trudny seat against two latwy, the trudny seat taking each place in turn: trudny
// has the best total in a clear majority of games.
TEST(computer_play, trudny_beats_latwy_in_a_clear_majority)
{
    int trudny_best = 0, latwy_best = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int g = first_game; g < first_game + games_to_play; g++) {
        const int t = g % player_count;
        int latwy[player_count] = {1, 1, 1};
        latwy[t] = 0;
        const game_result result = play_game(5000 + g, latwy, false);
        for (const std::string& fault : result.faults)
            ADD_FAILURE() << "game of seed " << 5000 + g << ": " << fault;
        int best_latwy = -1;
        for (int p = 0; p < player_count; p++)
            if (p != t && result.totals[p] > best_latwy)
                best_latwy = result.totals[p];
        trudny_best += result.totals[t] > best_latwy;
        latwy_best += result.totals[t] < best_latwy;
    }
    std::printf("trudny against two latwy, %d games (%.1f s real): trudny best %d (%.0f%%), a latwy best %d, "
                "drawn %d\n",
                games_to_play, seconds_since(start), trudny_best, 100.0 * trudny_best / games_to_play,
                latwy_best, games_to_play - trudny_best - latwy_best);
    EXPECT_GT(trudny_best, games_to_play * 3 / 5);
}

// Reads --games=N (and TREBULON_COMPUTER_GAMES) and --from=G before GoogleTest's own
// flags.
int main(int argc, char** argv)
{
    return run_play_tests(argc, argv, "TREBULON_COMPUTER_GAMES", games_to_play, [](const char* arg) {
        const char* from = flag_value(arg, "--from");
        if (from)
            first_game = std::atoi(from);
        return from != nullptr;
    });
}
