// The turn rules: the turn-state transitions, money, the wheel's fields, sounds, prompts,
// the no-consonants notice, held buttons, the last letter and a full board.
#include <gtest/gtest.h>

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bench.h"
#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// K, T, P, S are its consonants (one cell each), O and I its vowels with one cell, A with two.
const char* const kota = "KOTA I PSA";

// The key of a letter written in the letter code.
int key(char code) { return key_of_code(code); }

// Brings the game up on a table whose canvas shows the backdrop, in stage 1, with a phrase.
void start_table(const std::string& text)
{
    bench_reset();
    bench_start();
    al_draw_bitmap(backdrop, 0, 0, 0);
    stage = 1;
    stage_prepared = 1;
    phrase = remaining_phrase = text;
    for (int i = 1; i <= static_cast<int>(text.size()) && i <= cell_count; i++)
        cell_kind[i] = text[i - 1] > ' ' ? 1 : 0;
    consonants_left = 1;
    draw_board();
}

// Uncovers every cell of a letter as an earlier turn would have, without animation.
void already_uncovered(char code)
{
    for (int i = 1; i <= static_cast<int>(phrase.size()) && i <= cell_count; i++)
        if (phrase[i - 1] == code) {
            cell_kind[i] = 2;
            cell_letter[i] = key(code);
            remaining_phrase[i - 1] = '-';
        }
    letter_used[key(code)] = 1;
}

// One pass of the rules as the main loop makes it, with the pointer's zone and buttons.
void pass(int zone, int buttons)
{
    hover_zone = zone;
    button_down = buttons;
    al_set_target_bitmap(canvas);
    turn_rules_pass();
}

// The largest difference between a canvas rectangle and the same rectangle of the
// backdrop with draw() done over it, as the game should have drawn it.
int differs_from(int x, int y, int width, int height, const std::function<void()>& draw)
{
    int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* expected = al_create_bitmap(800, 600);
    al_set_new_bitmap_flags(flags);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(expected);
    al_draw_bitmap(backdrop, 0, 0, 0);
    draw();
    al_set_target_bitmap(old);
    int difference = bench_region_difference(canvas, x, y, expected, x, y, width, height);
    al_destroy_bitmap(expected);
    return difference;
}

// How far the message strip is from showing exactly this message (none: the bare backdrop).
int message_difference(const char* text)
{
    return differs_from(150, 410, 230, 28, [&] {
        if (text == nullptr)
            return;
        bool missing = std::string(text) == "Nie ma takiej litery";
        ALLEGRO_COLOR colour = missing ? al_map_rgb(250, 50, 0) : al_map_rgb(200, 200, 40);
        al_draw_text(font_large, colour, 285, 412, ALLEGRO_ALIGN_CENTRE, text);
    });
}

// How far the prompt strip is from showing exactly this prompt line.
int prompt_difference(const char* text)
{
    return differs_from(40, 522, 450, 22, [&] {
        al_draw_text(font_medium, al_map_rgb(0, 88, 88), 265, 523, ALLEGRO_ALIGN_CENTRE, text);
        al_draw_text(font_medium, al_map_rgb(150, 200, 200), 263, 522, ALLEGRO_ALIGN_CENTRE, text);
    });
}

// How far player p's amount box in a picture is from showing this amount.
int amount_difference(ALLEGRO_BITMAP* picture, int p, int amount)
{
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* expected = al_create_bitmap(800, 600);
    al_set_new_bitmap_flags(flags);
    al_set_target_bitmap(expected);
    al_draw_bitmap_region(sprite_sheet, 770, 290, 104, 36, 200 + 163 * p, 303, 0);
    al_draw_textf(font_large, al_map_rgb(0, 0, 0), 298 + 163 * p, 309, ALLEGRO_ALIGN_RIGHT, " %d",
                  amount);
    al_set_target_bitmap(old);
    int difference = bench_region_difference(picture, 200 + 163 * p, 303, expected,
                                             200 + 163 * p, 303, 104, 36);
    al_destroy_bitmap(expected);
    return difference;
}

// The samples played since the given index, as (sample, gain, speed) readable in a failure.
std::string sounds_since(size_t first)
{
    std::string text;
    const auto& samples = bench_samples();
    for (size_t i = first; i < samples.size(); i++) {
        const played_sample& s = samples[i];
        const char* name = s.sample == snd_take    ? "take"
                           : s.sample == snd_take1 ? "take1"
                           : s.sample == snd_s1    ? "s1"
                           : s.sample == snd_s2    ? "s2"
                           : s.sample == snd_s7    ? "s7"
                           : s.sample == snd_s5    ? "s5"
                                                   : "?";
        char one[64];
        std::snprintf(one, sizeof one, "%s %.1f %.1f; ", name, s.gain, s.speed);
        text += one;
    }
    return text;
}

// The turn states of the rules, by their flags.
enum turn_state { consonant_owed, free_choice, no_consonants, solving, spin };

// Sets the four flags of a state; no_consonants also uncovers every consonant of kota,
// and its notice was shown when the state began.
void enter(turn_state state)
{
    int flags[][4] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 0, 0}};
    letters_enabled = flags[state][0];
    wheel_locked = flags[state][1];
    consonant_picks = flags[state][2];
    solve_mode = flags[state][3];
    if (state != no_consonants)
        return;
    for (char c : {'K', 'T', 'P', 'S'})
        already_uncovered(c);
    consonants_notice_shown = 1;
}

}  // namespace

// The rows below pin the design's price of a vowel on purpose: a changed price must
// show up here, not pass silently.
static_assert(vowel_price == 200, "the turn-state rows are written for a vowel of 200");

// Every letter event of the turn-state table, from each state, on the phrase kota with
// the wheel on 500 and player 1 (the next player is 2).
TEST(turn_rules, every_letter_event_leads_to_its_state_money_player_and_message)
{
    struct row {
        turn_state from;
        int money;
        char letter;
        turn_state to;
        int money_after, player_after, key_used;
        const char* message;
    } rows[] = {
        {consonant_owed, 0, 'T', free_choice, 500, 1, 1, nullptr},
        {consonant_owed, 0, 'B', spin, 0, 2, 1, "Nie ma takiej litery"},
        {consonant_owed, 199, 'A', consonant_owed, 199, 1, 0, "Masz za mało kasy"},
        {consonant_owed, 200, 'A', spin, 200, 2, 0, "Strata kolejki"},
        {free_choice, 200, 'A', free_choice, 0, 1, 1, nullptr},  // two cells, 200 once
        {free_choice, 199, 'A', free_choice, 199, 1, 0, "Masz za mało kasy"},
        {free_choice, 500, 'E', spin, 500, 2, 1, "Nie ma takiej litery"},
        {free_choice, 500, 'K', spin, 500, 2, 0, "Strata kolejki"},  // in the phrase, refused
        {free_choice, 500, 'B', spin, 500, 2, 0, "Strata kolejki"},
        {no_consonants, 0, 'A', no_consonants, -200, 1, 1, nullptr},
        {no_consonants, 0, 'E', spin, 0, 2, 1, "Nie ma takiej litery"},
        {no_consonants, 500, 'B', spin, 500, 2, 0, "Strata kolejki"},
        {solving, 0, 'A', solving, 0, 1, 1, nullptr},
        {solving, 0, 'T', solving, 0, 1, 1, nullptr},
        {solving, 300, 'E', spin, 300, 2, 1, "Nie ma takiej litery"},
    };
    // Flags after the pass; the solve button's own pass would lock the wheel again.
    int flags_of[][4] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};
    for (const row& r : rows) {
        start_table(kota);
        prize = 500;
        player = 1;
        score[1][1] = r.money;
        enter(r.from);
        int k = key(r.letter);
        pass(k, 1);
        std::string where = std::string("from state ") + std::to_string(r.from) + " letter " +
                            r.letter + " with " + std::to_string(r.money);
        int flags[4] = {letters_enabled, wheel_locked, consonant_picks, solve_mode};
        for (int f = 0; f < 4; f++)
            EXPECT_EQ(flags[f], flags_of[r.to][f]) << where << ", flag " << f;
        EXPECT_EQ(score[1][1], r.money_after) << where;
        EXPECT_EQ(player, r.player_after) << where;
        EXPECT_EQ(letter_used[k], r.key_used) << where;
        EXPECT_EQ(clicked_key, k) << where;
        al_set_target_bitmap(canvas);
        EXPECT_LE(message_difference(r.message), 1) << where;
        // A refused letter is not uncovered.
        bool in_phrase = std::string(kota).find(r.letter) != std::string::npos;
        bool uncovered = in_phrase && remaining_phrase.find(r.letter) == std::string::npos;
        EXPECT_EQ(uncovered, in_phrase && r.key_used == 1) << where;
    }
    EXPECT_EQ(bench_stray_draws(), 0);
}

// The wheel's two special fields pass the turn at once and hold the game without a frame.
TEST(turn_rules, stop_and_bankrut_pass_the_turn_after_their_rest)
{
    struct { int field; double rest; ALLEGRO_SAMPLE** sound; float speed; int money_after; } cases[] = {
        {0, 1.0, &snd_s2, 0.9f, 700},
        {-1, 2.0, &snd_s1, 0.6f, 0},
    };
    for (auto c : cases) {
        start_table(kota);
        player = 2;
        stage = 2;
        score[2][1] = 400;
        score[2][2] = 700;
        score[1][2] = 300;
        prize = c.field;
        letters_enabled = wheel_locked = 1;
        double start = bench_now();
        int frames = bench_frames();
        pass(key('T'), 1);
        EXPECT_DOUBLE_EQ(bench_now() - start, c.rest) << "field " << c.field;
        EXPECT_EQ(bench_frames(), frames) << "field " << c.field;
        ASSERT_EQ(bench_samples().size(), 1u) << "field " << c.field;
        EXPECT_EQ(bench_samples()[0].sample, *c.sound);
        EXPECT_FLOAT_EQ(bench_samples()[0].gain, 1.3f);
        EXPECT_FLOAT_EQ(bench_samples()[0].speed, c.speed);
        EXPECT_EQ(player, 0) << "field " << c.field;
        EXPECT_EQ(letters_enabled + wheel_locked + consonant_picks, 0);
        // BANKRUT takes only this stage's money of the player who spun.
        EXPECT_EQ(score[2][2], c.money_after);
        EXPECT_EQ(score[2][1], 400);
        EXPECT_EQ(score[1][2], 300);
        // The click that came with the pass is not carried out.
        EXPECT_EQ(letter_used[key('T')], 0);
    }
}

// A consonant on three cells pays 500 per cell, the amount box counting up as each
// tile turns; then the glyphs appear. Sounds and rests follow each cell.
TEST(turn_rules, a_consonant_pays_per_cell_while_its_tiles_turn_then_its_glyphs_appear)
{
    start_table("TAT OT");
    prize = 500;
    player = 1;
    enter(consonant_owed);
    bench_keep_frames(10);
    double start = bench_now();
    pass(key('T'), 1);
    EXPECT_EQ(score[1][1], 1500);
    EXPECT_NEAR(bench_now() - start, 3 * 0.5 + 3 * 0.2, 1e-9);
    ASSERT_EQ(bench_kept_frames().size(), 6u);
    int cells[] = {1, 3, 6};
    for (int step = 0; step < 3; step++) {
        ALLEGRO_BITMAP* frame = bench_kept_frames()[step];
        EXPECT_LE(amount_difference(frame, 1, 500 * (step + 1)), 1) << "frame " << step;
        // This cell has turned, without its glyph yet; the next one is still hidden.
        int cell = cells[step];
        EXPECT_LE(bench_region_difference(frame, cell_x[cell] + 8, cell_y[cell] + 8, sprite_sheet,
                                          104 + 8, 8, 34, 46), 1) << "frame " << step;
        if (step < 2) {
            int next = cells[step + 1];
            EXPECT_LE(bench_region_difference(frame, cell_x[next] + 8, cell_y[next] + 8,
                                              sprite_sheet, 52 + 8, 8, 34, 46), 1);
        }
    }
    // Glyph frames: the third shows all three glyphs, the first only cell 1's.
    ALLEGRO_BITMAP* first = bench_kept_frames()[3];
    ALLEGRO_BITMAP* last = bench_kept_frames()[5];
    int glyph_x = (key('T') - 1) * 34;
    for (int cell : cells)
        EXPECT_LE(bench_region_difference(last, cell_x[cell] + 7, cell_y[cell] + 6, sprite_sheet,
                                          glyph_x, 500, 34, 48), 1) << "cell " << cell;
    EXPECT_LE(bench_region_difference(first, cell_x[1] + 7, cell_y[1] + 6, sprite_sheet, glyph_x,
                                      500, 34, 48), 1);
    EXPECT_GT(bench_region_difference(first, cell_x[6] + 7, cell_y[6] + 6, sprite_sheet, glyph_x,
                                      500, 34, 48), 1);
    EXPECT_EQ(sounds_since(0), "take 1.0 1.0; take 1.0 1.0; take 1.0 1.0; "
                               "s7 1.0 1.5; s7 1.0 1.5; s7 1.0 1.5; ");
    // Each turning tile sounds as it turns, each glyph as it appears.
    double expected_at[] = {0, 0.5, 1.0, 1.5, 1.7, 1.9};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(bench_samples()[i].at - start, expected_at[i], 1e-9) << "sample " << i;
    EXPECT_EQ(remaining_phrase, "-A- O-");
    EXPECT_EQ(bench_stray_draws(), 0);
}

// The sounds and rests of the letter events that end a turn.
TEST(turn_rules, a_missing_letter_and_a_lost_turn_sound_and_hold_as_they_should)
{
    start_table(kota);
    prize = 500;
    enter(consonant_owed);
    double start = bench_now();
    pass(key('B'), 1);
    EXPECT_EQ(sounds_since(0), "s2 1.3 0.6; ");
    EXPECT_DOUBLE_EQ(bench_now() - start, 1.0);
    EXPECT_EQ(bench_frames(), 1);
    // The frame shown during the rest has the message and an empty prompt strip.
    EXPECT_LE(bench_region_difference(bench_screen(), 150, 410, canvas, 150, 410, 230, 28), 1);
    EXPECT_LE(differs_from(40, 522, 450, 22, [] {}), 1);

    enter(free_choice);
    start = bench_now();
    pass(key('K'), 1);
    EXPECT_EQ(sounds_since(1), "take1 1.0 0.8; ");
    EXPECT_DOUBLE_EQ(bench_now() - start, 0.0);
    EXPECT_EQ(bench_frames(), 1);
    EXPECT_LE(differs_from(40, 522, 450, 22, [] {}), 1);

    // The pointer jumps from a refused vowel straight to a consonant: the main loop has
    // not erased the first message, and the second must not be written over it.
    start_table(kota);
    prize = 500;
    enter(free_choice);
    score[0][1] = 100;
    pass(key('O'), 1);
    pass(key('K'), 1);
    EXPECT_LE(message_difference("Strata kolejki"), 1);
}

// The prompt line of each state, and the notice that no consonant is left: once a stage.
TEST(turn_rules, prompts_follow_the_state_and_the_no_consonants_notice_shows_once_a_stage)
{
    struct { turn_state state; const char* prompt; } cases[] = {
        {consonant_owed, "Wybierz  spółgłoskę "},
        {free_choice, "Kup samogłoskę // zakręć kołem // odgadnij hasło"},
        {no_consonants, "Kup samogłoskę  lub  odgadnij hasło"},
    };
    for (auto c : cases) {
        start_table(kota);
        prize = 500;
        enter(c.state);
        pass(0, 0);
        EXPECT_LE(prompt_difference(c.prompt), 1) << c.prompt;
    }
    // Solving: the rules leave the prompt strip to the solve button.
    start_table(kota);
    prize = 500;
    enter(solving);
    pass(0, 0);
    EXPECT_LE(differs_from(40, 522, 450, 22, [] {}), 1);

    // The last consonant uncovered: the next pass shows the notice and switches the prompt.
    auto notice = [] {
        return differs_from(50, 410, 450, 28, [] {
            al_draw_text(font_large, al_map_rgb(200, 200, 40), 265, 412, ALLEGRO_ALIGN_CENTRE,
                         "Nie ma już spółgłosek");
        });
    };
    start_table("TAK");
    already_uncovered('K');
    prize = 500;
    enter(consonant_owed);
    pass(key('T'), 1);
    EXPECT_EQ(consonant_picks, 1);
    EXPECT_GT(notice(), 1);
    pass(0, 0);
    EXPECT_EQ(consonants_left, 0);
    EXPECT_LE(notice(), 1);
    EXPECT_LE(prompt_difference("Kup samogłoskę  lub  odgadnij hasło"), 1);
    EXPECT_EQ(letters_enabled * 100 + wheel_locked * 10 + consonant_picks, 101);
    // Erased, it does not come back in this stage, even on the next turn.
    repaint_from_backdrop(50, 410, 450, 28);
    end_turn();
    letters_enabled = wheel_locked = 1;
    pass(0, 0);
    // Left of the prize readout, which this pass draws again.
    EXPECT_LE(differs_from(50, 410, 330, 28, [] {}), 1);
    // A new stage with no consonant shows it again.
    reset_stage_state();
    phrase = remaining_phrase = "A";
    cell_kind[1] = 1;
    letters_enabled = wheel_locked = 1;
    pass(0, 0);
    EXPECT_LE(notice(), 1);
    EXPECT_EQ(bench_stray_draws(), 0);
}

// The key under the pointer lights up only when it may be chosen.
TEST(turn_rules, the_key_under_the_pointer_lights_only_when_it_may_be_chosen)
{
    struct { turn_state state; char letter; bool used; bool lit; } cases[] = {
        {consonant_owed, 'B', false, true},
        {consonant_owed, 'A', false, true},
        {free_choice, 'A', false, true},
        {free_choice, 'B', false, false},
        {solving, 'B', false, true},
        {consonant_owed, 'B', true, false},
    };
    for (auto c : cases) {
        start_table(kota);
        prize = 500;
        enter(c.state);
        int k = key(c.letter);
        letter_used[k] = c.used ? 1 : 0;
        // The letter panel is drawn before the rules in every pass; here the keys are
        // stand-ins, so compare the key's spot before and after the pass.
        ALLEGRO_COLOR before = al_get_pixel(canvas, key_x[k] + 14, key_y[k] + 17);
        pass(k, 0);
        ALLEGRO_COLOR after = al_get_pixel(canvas, key_x[k] + 14, key_y[k] + 17);
        bool lit = after.r + after.g + after.b > before.r + before.g + before.b + 0.01f;
        EXPECT_EQ(lit, c.lit) << "state " << c.state << " letter " << c.letter;
    }
}

// A button held over a key acts once: later passes find the key used, or repeat the
// refusal that changed nothing.
TEST(turn_rules, a_button_held_over_a_key_acts_once)
{
    start_table(kota);
    prize = 500;
    enter(consonant_owed);
    for (int i = 0; i < 3; i++)
        pass(key('T'), 1);
    EXPECT_EQ(score[0][1], 500);
    EXPECT_EQ(consonant_picks, 1);
    EXPECT_EQ(letters_enabled, 1);
    EXPECT_EQ(bench_frames(), 2);

    score[0][1] = 100;
    for (int i = 0; i < 3; i++) {
        pass(key('O'), 1);
        EXPECT_LE(message_difference("Masz za mało kasy"), 1) << "pass " << i;
    }
    EXPECT_EQ(letter_used[key('O')], 0);
    EXPECT_EQ(score[0][1], 100);
    EXPECT_EQ(letters_enabled * 100 + wheel_locked * 10 + consonant_picks, 101);
    EXPECT_EQ(bench_frames(), 2);
}

// The last hidden letter wins the stage for the player who chose it, by any road.
TEST(turn_rules, the_last_letter_wins_the_stage_by_consonant_vowel_or_solution)
{
    struct { turn_state state; char letter; int money_after; } cases[] = {
        {consonant_owed, 'T', 800},  // 300 before, 500 for the one T
        {free_choice, 'A', 100},     // 300 before, less 200
        {solving, 'A', 300},
    };
    for (auto c : cases) {
        start_table("TA A");
        already_uncovered(c.letter == 'T' ? 'A' : 'T');
        prize = 500;
        player = 2;
        stage = 3;
        score[2][3] = 300;
        score[0][3] = 900;
        score[1][3] = 400;
        score[0][2] = 250;
        enter(c.state);
        pass(key(c.letter), 1);
        std::string where = std::string("letter ") + c.letter;
        EXPECT_EQ(stage, 4) << where;
        EXPECT_EQ(stage_prepared, 0) << where;
        EXPECT_EQ(player, 2) << where;
        EXPECT_EQ(score[2][3], c.money_after) << where;
        EXPECT_EQ(score[0][3] + score[1][3], 0) << where;
        EXPECT_EQ(score[0][2], 250) << where;
        EXPECT_EQ(letters_enabled + wheel_locked + consonant_picks + solve_mode, 0) << where;
        EXPECT_EQ(cell_kind[1] + cell_kind[2] + cell_kind[4], 0) << where;
        EXPECT_EQ(bench_stray_draws(), 0) << where;
    }
}

// A phrase on all 48 cells: a click turns only its own cells, cell 48 among them.
TEST(turn_rules, a_full_board_turns_only_the_letters_cells_up_to_cell_48)
{
    std::string full(48, 'A');
    full[0] = full[47] = 'Z';
    start_table(full);
    prize = 100;
    enter(consonant_owed);
    bench_keep_frames(4);
    pass(key('Z'), 1);
    EXPECT_EQ(score[0][1], 200);
    ASSERT_EQ(bench_kept_frames().size(), 4u);
    ALLEGRO_BITMAP* second_tile = bench_kept_frames()[1];
    ALLEGRO_BITMAP* last_glyph = bench_kept_frames()[3];
    EXPECT_LE(bench_region_difference(second_tile, cell_x[48] + 8, cell_y[48] + 8, sprite_sheet,
                                      112, 8, 34, 46), 1);
    EXPECT_LE(bench_region_difference(last_glyph, cell_x[48] + 7, cell_y[48] + 6, sprite_sheet,
                                      (key('Z') - 1) * 34, 500, 34, 48), 1);
    for (int i = 2; i <= 47; i++)
        ASSERT_EQ(cell_kind[i], 1) << "cell " << i;
    EXPECT_EQ(cell_kind[1] + cell_kind[48], 4);
    EXPECT_EQ(letters_enabled, 1);
    EXPECT_EQ(bench_frames(), 4);
}

// A whole stage through the main loop: a stopped wheel on 500, a consonant, the solve
// button, then every hidden letter until the stage is won; the button is never released.
TEST(turn_rules, a_stage_played_through_the_main_loop_is_won_by_the_solver)
{
    bench_reset(3);
    bench_hold(0.005, 300, 200);
    int consonant_cells = 0;
    bool wheel_stopped = false;
    bench_player([&](tape_step& step) {
        step = tape_step{0, 300, 200, 0, {}};
        if (stage != 1)
            return false;
        if (stage_prepared == 0)
            return true;
        if (!wheel_stopped) {
            // As the spin leaves it when the wheel stops on 500.
            wheel_stopped = true;
            prize = 500;
            letters_enabled = wheel_locked = 1;
            return true;
        }
        step.buttons = 1;
        if (consonant_picks == 1 && solve_mode == 0) {
            step.x = 467, step.y = 580;  // the solve button
            return true;
        }
        for (int i = 0; i < static_cast<int>(remaining_phrase.size()); i++) {
            int k = key(remaining_phrase[i]);
            if (k == 0 || (solve_mode == 0 && !key_is_consonant(k)))
                continue;
            if (consonant_cells == 0)
                consonant_cells = static_cast<int>(std::count(phrase.begin(), phrase.end(), phrase[i]));
            step.x = key_x[k] + 14, step.y = key_y[k] + 17;
            return true;
        }
        return true;
    });
    try {
        bench_run_game();
        ADD_FAILURE() << "the game ended by itself";
    } catch (const bench_tape_end&) {
    }
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(player, 0);
    EXPECT_GT(consonant_cells, 0);
    EXPECT_EQ(score[0][1], 500 * consonant_cells);
    EXPECT_EQ(bench_stray_draws(), 0);
    // Every turned cell sounded once: the held button never acted twice on a key. Each
    // glyph chimed once too: a letter shows only its own cells' glyphs, not earlier ones.
    int turned = 0, chimes = 0;
    for (const played_sample& s : bench_samples()) {
        turned += s.sample == snd_take;
        chimes += s.sample == snd_s7;
    }
    int letters = 0;
    for (char c : phrase)
        letters += c > ' ';
    EXPECT_EQ(turned, letters);
    EXPECT_EQ(chimes, letters);
}

// A phrase that breaks the format cannot hold the game: characters past cell 48 are
// left alone, and a character without a key does not keep the stage from being won.
TEST(turn_rules, a_phrase_beyond_the_board_or_the_code_can_still_be_finished)
{
    std::string longer(50, 'A');
    longer[0] = longer[47] = longer[48] = longer[49] = 'Z';
    start_table(longer);
    prize = 100;
    enter(consonant_owed);
    pass(key('Z'), 1);
    EXPECT_EQ(score[0][1], 200);
    EXPECT_EQ(remaining_phrase.substr(47), "-ZZ");
    pass(0, 0);
    EXPECT_EQ(consonants_left, 0);

    start_table("TA1");
    prize = 100;
    enter(consonant_owed);
    pass(key('T'), 1);
    EXPECT_EQ(stage, 1);
    pass(key('A'), 1);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(player, 0);
}
