// The watch sees each kind of fault: a random game is played to a turn's start with a
// letter uncovered, one thing of the state is broken there, and the pointer then rests
// off the table, so that the next pass has to show the fault on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "play.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// A hidden letter cell of the board; 0 when none is left.
int hidden_cell()
{
    for (int k = 1; k <= cell_count; k++)
        if (cell_kind[k] == 1)
            return k;
    return 0;
}

// One way to break the game, and what the watch must say about it.
struct fault_case {
    const char* fault;
    std::function<void()> breaks;
    const char* alarm;
};

const fault_case fault_cases[] = {
    {"a letter cell loses its tile", [] { cell_kind[hidden_cell()] = 0; },
     "a letter of the phrase shown as no letter"},
    {"a glyph on a hidden cell", [] { cell_letter[hidden_cell()] = 1; }, "hidden, but gone"},
    {"a hidden letter gone from remaining_phrase", [] { remaining_phrase[hidden_cell() - 1] = '-'; },
     "hidden, but gone"},
    {"money from nowhere", [] { score[player][stage] += 50; }, "the rules make it"},
    {"the turn skips a player", [] { player = (player + 2) % player_count; },
     "the turn went past the next player"},
    {"solve mode before the spin", [] { solve_mode = 1; }, "the turn flags make no state"},
    {"a seventh stage", [] { stage = stage_count + 2; }, "stage out of 1..6"},
    {"nothing at all, for longer than the stuck limit", [] {}, "stuck: no letter uncovered"},
};

}  // namespace

TEST(game_watch, raises_an_alarm_for_each_kind_of_fault)
{
    for (const fault_case& c : fault_cases) {
        bench_reset(7);
        bench_skip_pixels(true);
        watch_start(30);
        random_player player(7);
        bool broken = false;
        bench_player([&](tape_step& step) {
            watch_pass();
            // A turn about to begin, after a letter was uncovered and with one still hidden.
            if (!broken && watch_result().letters > 0 && stage <= stage_count &&
                stage_prepared == 1 && letters_enabled == 0 && hidden_cell() != 0) {
                c.breaks();
                broken = true;
            }
            if (!broken)
                return player.decide(step);
            step = tape_step{0, -10, -10, 0, {}};
            return true;
        });
        std::string alarm;
        try {
            bench_run_game();
        } catch (const watch_alarm& raised) {
            alarm = raised.message;
        } catch (const bench_tape_end& end) {
            alarm = end.message;
        }
        bench_player(nullptr);
        shut_down();
        EXPECT_TRUE(broken) << c.fault << ": the game never reached a turn's start";
        EXPECT_NE(alarm.find(c.alarm), std::string::npos) << c.fault << ": " << alarm;
    }
}
