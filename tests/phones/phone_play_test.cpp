// Whole games with phone seats on the bench: the phone server in memory, phones playing
// by what their pages would send (the computer's brain deciding for them), the game
// watched after every pass. A phone drops in the middle of a hold and comes back;
// taps from the wrong seat, and keys the table would not take, change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brain/brain.h"
#include "fake_server.h"
#include "play.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

phone_action action_of(int seat, phone_kind kind, int key = 0, const std::string& name = "")
{
    return phone_action{seat, kind, key, name, 0, ""};
}

// What the watch of a game and the script saw.
struct phone_game {
    std::vector<std::string> faults;
    int holds = 0;              // spins held from a phone
    int drops = 0;              // phones gone in the middle of a hold
    int spins_after_drop = 0;   // the wheel's soft knocks after the first drop, counted after
    int junk = 0;               // taps the table must not take
    bool finished = false;      // the results came up
    int games_over = 0;         // what the server was told at the end
    std::array<phone_table, phone_seat_count> last{};  // the last tables published
};

// Two phones (seats 1 and 2) and the computer (seat 3). At each read the script looks at
// the table as a phone's player would and sends what the page would: a spin held for the
// charge the brain chose, a key, "Odgaduję hasło". Every third hold the phone drops
// instead of lifting the finger, and joins again a second later. Now and then it sends
// what the table must not take, and checks that nothing moved.
struct phone_script {
    computer_mind minds[player_count];
    int reads_to_lift = -1;     // reads until the held finger lifts, or -1
    int holding_seat = 0;
    double next_at = 0;         // virtual time the next tap may be sent
    double rejoin_at = -1;      // when the dropped phone joins again
    int rejoin_seat = 0;
    std::string junk_state;     // the game as it was when junk was sent, to compare
    double junk_check_at = -1;
    double f2_until = -1;       // F2 held until then, once in the game
    bool f2_done = false;
    double results_at = -1;     // when the results came up
    std::string names[2] = {"Ala", ""};  // what each phone's page was told its name is
    phone_game& game;

    explicit phone_script(phone_game& g) : game(g)
    {
        for (computer_mind& mind : minds) {
            mind.level = level_latwy;
            mind.random = 12345;
        }
    }

    // What the watch's game state shows of the table, without the input.
    static std::string table_state()
    {
        std::string state = std::to_string(player) + "/" + std::to_string(letters_enabled) +
                            std::to_string(wheel_locked) + std::to_string(solve_mode) + "/" +
                            std::to_string(wheel_angle) + "/";
        for (int k = 1; k <= letter_count; k++)
            state += static_cast<char>('0' + letter_used[k]);
        for (int p = 0; p < player_count; p++)
            state += "/" + std::to_string(score[p][stage <= stage_count ? stage : 1]);
        return state;
    }

    void send_junk()
    {
        // The other phone's taps, and this seat's keys while the wheel is to be spun.
        const int other = player == 0 ? 1 : 0;
        fake_phones_push(action_of(other, phone_kind::spin_down));
        fake_phones_push(action_of(other, phone_kind::key, 3));
        fake_phones_push(action_of(other, phone_kind::solve));
        fake_phones_push(action_of(other, phone_kind::spin_up));
        fake_phones_push(action_of(player, phone_kind::key, 1));
        fake_phones_push(action_of(player, phone_kind::key, 18));
        fake_phones_push(action_of(player, phone_kind::solve));
        fake_phones_push(action_of(player, phone_kind::key, 40));
        fake_phones_push(action_of(7, phone_kind::spin_down));
        game.junk += 9;
        junk_state = table_state();
        junk_check_at = bench_now() + 1.0;
    }

    bool decide(tape_step& step)
    {
        watch_pass();
        step.x = 10;
        step.y = 10;
        step.buttons = 0;
        step.keys.clear();
        step.typed.clear();
        const double now = bench_now();
        if (rejoin_at >= 0 && now >= rejoin_at) {
            fake_phones_push(action_of(rejoin_seat, phone_kind::join, 0, names[rejoin_seat]));
            rejoin_at = -1;
        }
        if (junk_check_at >= 0 && now >= junk_check_at) {
            if (table_state() != junk_state)
                game.faults.push_back("taps the table must not take moved it: " + junk_state + " -> " +
                                      table_state());
            junk_check_at = -1;
            next_at = now;
        }
        if (f2_until >= 0) {
            if (now < f2_until)
                step.keys = {ALLEGRO_KEY_F2};
            else
                f2_until = -1;
            return true;
        }
        if (stage > stage_count) {
            // The results: a moment to look, then Escape, which tells the phones.
            if (results_at < 0)
                results_at = now;
            game.finished = true;
            if (now > results_at + 2)
                step.keys = {ALLEGRO_KEY_ESCAPE};
            return true;
        }
        if (reads_to_lift >= 0) {
            if (reads_to_lift-- > 0)
                return true;
            if (game.holds % 3 == 0) {
                // The phone is gone with the finger still down: the server says it left.
                fake_phones_push(action_of(holding_seat, phone_kind::leave));
                game.drops++;
                rejoin_seat = holding_seat;
                rejoin_at = now + 1;
            } else {
                fake_phones_push(action_of(holding_seat, phone_kind::spin_up));
            }
            next_at = now + 0.3;
            return true;
        }
        if (junk_check_at >= 0 || now < next_at || player == 2 || stage_prepared == 0)
            return true;
        table_view view;
        fill_table_view(view);
        if (view.turn == turn_spin && !f2_done && stage == 2) {
            // F2 held over the table: the codes, and the phones' taps wait meanwhile.
            f2_done = true;
            f2_until = now + 0.5;
            names[1] = "Ola Nowak";
            fake_phones_push(action_of(1, phone_kind::name, 0, names[1]));
            return true;
        }
        if (view.turn == turn_spin && game.junk < 30 && (stage + player) % 2 == 0) {
            send_junk();
            return true;
        }
        const table_action action = choose_action(view, minds[player]);
        if (action.kind == action_spin) {
            fake_phones_push(action_of(player, phone_kind::spin_down));
            holding_seat = player;
            reads_to_lift = action.charge + 1;
            game.holds++;
        } else if (action.kind == action_letter) {
            fake_phones_push(action_of(player, phone_kind::key, action.key));
        } else if (action.kind == action_solve) {
            fake_phones_push(action_of(player, phone_kind::solve));
        }
        next_at = now + 0.3;
        return true;
    }
};

phone_game play_phone_game(unsigned seed)
{
    phone_game game;
    bench_reset(seed);
    fake_phones_reset();
    bench_skip_pixels(true);
    bench_time_limit(1e9);
    phones_on = 1;
    listen_address = "127.0.0.1";
    computer_seat[2] = 1;
    computer_latwy[2] = 1;
    seat_names[1] = "Ela";
    // Seat 1's phone joins while the title is still up; seat 2's is named Ela at the table.
    fake_phones_push(action_of(0, phone_kind::join, 0, "Ala"));
    fake_phones_push(action_of(1, phone_kind::join));
    watch_start();
    // The join screen: a moment, then Enter.
    bench_hold(0.5, 10, 10);
    bench_hold(0.2, 10, 10, 0, {ALLEGRO_KEY_ENTER});
    phone_script script(game);
    bench_player([&](tape_step& step) { return script.decide(step); });
    try {
        EXPECT_EQ(bench_run_game(), 0);
    } catch (const bench_tape_end& end) {
        game.faults.push_back(end.message);
    } catch (const watch_alarm& alarm) {
        game.faults.push_back(alarm.message);
    } catch (const bench_failure& failure) {
        game.faults.push_back("the game stopped: " + failure.message);
    }
    bench_player(nullptr);
    game.games_over = fake_phones_games_over();
    if (!fake_phones_published().empty())
        game.last = fake_phones_published().back();
    return game;
}

}  // namespace

TEST(phone_play, phones_play_whole_games_and_a_phone_dropped_mid_hold_never_holds_the_wheel)
{
    for (unsigned seed = 1; seed <= 3; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const phone_game game = play_phone_game(seed);
        for (const std::string& fault : game.faults)
            ADD_FAILURE() << fault;
        EXPECT_TRUE(game.finished);
        EXPECT_GT(game.holds, 3);
        EXPECT_GT(game.drops, 0);
        EXPECT_GT(game.junk, 0);
        EXPECT_EQ(game.games_over, 1);
        // The server was started for the two people's seats, on the address asked for.
        EXPECT_EQ(fake_phones_settings().address, "127.0.0.1");
        EXPECT_TRUE(fake_phones_settings().open[0] && fake_phones_settings().open[1]);
        EXPECT_FALSE(fake_phones_settings().open[2]);
        EXPECT_EQ(fake_phones_settings().secrets[0].size(), 32u);
        // The pages' last table: the names as the strips show them, the results' line.
        EXPECT_EQ(game.last[0].names[0], "Ala");
        EXPECT_EQ(game.last[0].names[1], "Ola Nowak");
        EXPECT_EQ(game.last[0].names[2], "KOMPUTER");
        EXPECT_EQ(game.last[0].message.rfind("Wygrywa ", 0) == 0 || game.last[0].message == "Remis!", true)
            << game.last[0].message;
    }
}

// What every publication says: only the seat whose turn it is may act, and only with
// keys that are free; every page is its own seat's.
TEST(phone_play, only_the_seat_whose_turn_it_is_gets_live_keys)
{
    const phone_game game = play_phone_game(7);
    for (const std::string& fault : game.faults)
        ADD_FAILURE() << fault;
    int live = 0;
    for (const auto& tables : fake_phones_published())
        for (int p = 0; p < phone_seat_count; p++) {
            const phone_table& t = tables[p];
            ASSERT_EQ(t.seat, p);
            ASSERT_EQ(t.keys.size(), 32u);
            ASSERT_EQ(t.used.size(), 32u);
            ASSERT_EQ(t.rows[0].size() >= 11 && t.rows[3].size() >= 11, true);
            const bool acts = t.keys.find('1') != std::string::npos || t.spin || t.solve;
            live += acts;
            if (acts) {
                ASSERT_EQ(t.turn, p);
            }
            for (int k = 0; k < 32; k++)
                ASSERT_FALSE(t.keys[k] == '1' && t.used[k] == '1');
        }
    EXPECT_GT(live, 10);
}

// Seat 1's phone holds the spin from the first board on; let_go_after: when its finger
// lifts (the release lost from the queue, only the server's state saying so), or never.
// Once the wheel has stopped the table's mouse clicks a free consonant. Returns whether
// the click was taken, and the fullest meter a page was shown.
struct held_spin {
    bool owed = false;
    bool clicked = false;
    int fullest = 0;
};
held_spin hold_the_spin(double let_go_after, unsigned seed)
{
    bench_reset(seed);
    fake_phones_reset();
    bench_skip_pixels(true);
    phones_on = 1;
    listen_address = "127.0.0.1";
    fake_phones_push(action_of(0, phone_kind::join, 0, "Ala"));
    bench_hold(0.5, 10, 10);
    bench_hold(0.2, 10, 10, 0, {ALLEGRO_KEY_ENTER});
    bench_hold(4, 10, 10);  // the first board is revealed
    double held_at = -1;
    int key = 0;
    double clicked_at = -1;
    held_spin result;
    bench_player([&](tape_step& step) {
        step = {0.1, 10, 10, 0, {}};
        if (held_at < 0) {
            fake_phones_push(action_of(0, phone_kind::spin_down));
            held_at = bench_now();
        } else if (let_go_after >= 0 && bench_now() - held_at >= let_go_after) {
            fake_phones_let_go_quietly(0);
        }
        // The wheel has turned and stopped: a consonant is owed, and the table's mouse
        // goes onto a free one, presses it and lets go.
        if (key == 0 && bench_now() - held_at > 1 && letters_enabled == 1 && wheel_locked == 1 && consonant_picks == 0) {
            for (key = 1; key < letter_count && (!key_is_consonant(key) || letter_used[key]); key++) {
            }
            clicked_at = bench_now();
            result.owed = true;
        }
        if (key > 0) {
            const double since = bench_now() - clicked_at;
            step = {0.1, key_x[key] + 14, key_y[key] + 17, since >= 0.3 && since < 0.4 ? 1 : 0, {}};
            result.clicked = result.clicked || letter_used[key] == 1;
            if (since > 3)
                step.keys = {ALLEGRO_KEY_ESCAPE};
        }
        if (bench_now() - held_at > 40)
            step.keys = {ALLEGRO_KEY_ESCAPE};
        return true;
    });
    EXPECT_EQ(bench_run_game(), 0);
    bench_player(nullptr);
    for (const auto& tables : fake_phones_published())
        result.fullest = std::max(result.fullest, tables[0].meter);
    return result;
}

// The same from the first seed whose spin lands on a prize that owes a consonant: where
// the wheel stops follows rand(), which is not the same on every system.
held_spin hold_the_spin(double let_go_after)
{
    held_spin result;
    for (unsigned seed = 3; seed < 13 && !result.owed; seed++)
        result = hold_the_spin(let_go_after, seed);
    EXPECT_TRUE(result.owed);
    return result;
}

// A page that keeps its finger on the spin button charges one spin, the fullest, and
// the wheel takes no more hold: once it has stopped the table's mouse plays the turn.
TEST(phone_play, a_hold_past_its_spin_keeps_neither_the_wheel_nor_the_tables_mouse)
{
    const held_spin held = hold_the_spin(-1);
    EXPECT_EQ(held.fullest, 41);
    EXPECT_TRUE(held.clicked);
}

// A finger lifted whose message a full queue lost still ends the charge: the loop reads
// the server's state.
TEST(phone_play, a_release_lost_from_the_queue_still_lets_go_of_the_wheel)
{
    const held_spin held = hold_the_spin(0.3);
    EXPECT_GT(held.fullest, 3);
    EXPECT_LT(held.fullest, 20);
    EXPECT_TRUE(held.clicked);
}

// A phone seat's turn is still the table's: with the seat's phone joined and silent,
// the mouse held on the wheel spins it, and a name typed on the phone meanwhile shows.
TEST(phone_play, the_tables_mouse_still_plays_a_phone_seats_turn)
{
    bench_reset(3);
    fake_phones_reset();
    phones_on = 1;
    listen_address = "127.0.0.1";
    fake_phones_push(action_of(0, phone_kind::join, 0, "Ala"));
    bench_hold(0.5, 10, 10);
    bench_hold(0.2, 10, 10, 0, {ALLEGRO_KEY_ENTER});
    bench_hold(4, 10, 10);                 // the first board is revealed
    bench_hold(0.3, 702, 470);             // onto the wheel
    bench_hold(0.3, 702, 470, 1);          // held, and let go
    bench_hold(12, 702, 470);              // the wheel turns and stops
    bench_player([&](tape_step& step) {
        step.x = 702;
        step.y = 470;
        step.buttons = 0;
        step.keys = {ALLEGRO_KEY_ESCAPE};
        return true;
    });
    EXPECT_EQ(bench_run_game(), 0);
    bench_player(nullptr);
    // Every spin knocks softly once as the wheel swings back, and nothing else is as soft.
    int knocks = 0;
    for (const played_sample& played : bench_samples())
        knocks += played.gain < 0.7f;
    EXPECT_EQ(knocks, 1);
    EXPECT_EQ(seat_names[0], "Ala");
    EXPECT_EQ(fake_phones_games_over(), 1);
}
