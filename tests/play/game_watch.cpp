// The watch over a game played on the bench: the game state's invariants after every
// pass, money changed only by the rules, and a detector of a game that stands still.
#include <cstdio>
#include <cstring>
#include <string>

#include "play.h"
#include "rules_oracle.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

namespace {

// What the watch keeps of a pass to compare the next one with.
struct snapshot {
    int stage, stage_prepared, player, solve_mode, fullscreen_switch;
    int score[player_count][stage_count + 1];
    int cell_kind[cell_count + 1];
    std::string phrase;
    size_t samples;  // samples played before this pass
};

snapshot last;               // the previous pass checked
bool have_last;              // false until the first pass is checked
int last_frames;             // frames presented when the watch last looked
double last_read_at;         // virtual time of the last input read the watch saw
double last_frame_at;        // virtual time a frame was last seen presented
double last_progress_at;     // virtual time of the last letter, passed turn or stage change
double stuck_seconds;        // virtual time without progress that counts as stuck
watch_tally tally;

// Stops the game with what went wrong, and when.
[[noreturn]] void alarm(const std::string& what)
{
    char when[120];
    std::snprintf(when, sizeof when, " (at %.3f virtual s, frame %d, stage %d, player %d)",
                  bench_now(), bench_frames(), stage, player);
    throw watch_alarm{what + when};
}

void require(bool holds, const char* what)
{
    if (!holds)
        alarm(what);
}

bool is_flag(int value) { return value == 0 || value == 1; }

// True when the byte of the phrase for cell k (1..48) marks a letter cell.
bool letter_cell(int k)
{
    return k <= static_cast<int>(phrase.size()) && static_cast<signed char>(phrase[k - 1]) > 32;
}

// Every flag and counter in its range.
void check_ranges()
{
    require(stage >= 1 && stage <= stage_count + 1, "stage out of 1..6");
    require(is_flag(stage_prepared), "stage_prepared out of 0..1");
    require(stage <= stage_count || stage_prepared == 1, "results screen with a stage to prepare");
    require(player >= 0 && player < player_count, "player out of 0..2");
    require(is_flag(letters_enabled) && is_flag(wheel_locked) && is_flag(solve_mode),
            "a turn flag out of 0..1");
    require(is_flag(fullscreen_switch) && is_flag(consonants_notice_shown),
            "fullscreen_switch or the notice flag out of 0..1");
    require(consonant_picks == 0 || consonant_picks == 1, "consonant_picks out of 0..1 after a pass");
    require(consonants_left >= 0 && consonants_left <= cell_count, "consonants_left out of 0..48");
    require(clicked_key >= 0 && clicked_key <= letter_count, "clicked_key out of 0..32");
    require(wheel_angle >= 0 && wheel_angle < 360 && wheel_angle % 18 == 0,
            "the wheel rests between two fields");
    bool field = false;
    for (int value : wheel_fields)
        field = field || prize == value;
    require(field, "prize is no field of the wheel");
    for (int i = 1; i <= letter_count; i++)
        require(is_flag(letter_used[i]), "letter_used out of 0..1");
}

// The four flags make one of the turn's states: Spin, Consonant owed, Free choice (and
// No consonants, which differs only in consonants_left) and Solving.
void check_turn_state()
{
    const int flags = letters_enabled * 1000 + wheel_locked * 100 + consonant_picks * 10 + solve_mode;
    require(flags == 0 || flags == 1100 || flags == 1010 || flags == 1101,
            "the turn flags make no state of a turn");
    require(flags != 1100 || consonants_left > 0, "a consonant is owed but none is hidden");
    require(letters_enabled == 0 || prize > 0, "letters may be chosen without an amount spun");
    require(flags == 0 || (stage <= stage_count && stage_prepared == 1),
            "a turn runs outside a prepared stage");
}

// Between stages and on the results screen the board is empty and every key free.
void check_empty_board()
{
    for (int k = 1; k <= cell_count; k++)
        require(cell_kind[k] == 0 && cell_letter[k] == 0, "a cell is not empty between stages");
    for (int i = 1; i <= letter_count; i++)
        require(letter_used[i] == 0, "a key is used between stages");
}

// The board agrees with the phrase: letter cells hidden or uncovered, hidden ones still
// in remaining_phrase, glyphs only on uncovered cells and only their own letter's.
void check_board()
{
    const int length = static_cast<int>(phrase.size());
    require(length >= 1 && length <= cell_count, "the phrase is empty or longer than the board");
    require(remaining_phrase.size() == phrase.size(), "remaining_phrase and phrase differ in length");
    require(category_index >= 0 && category_index <= 7, "category_index out of 0..7");
    for (int k = 1; k <= cell_count; k++) {
        const std::string cell = "cell " + std::to_string(k) + ": ";
        if (!letter_cell(k)) {
            if (cell_kind[k] != 0 || cell_letter[k] != 0)
                alarm(cell + "not a letter of the phrase, yet not empty");
            if (k <= length && remaining_phrase[k - 1] != phrase[k - 1])
                alarm(cell + "remaining_phrase changed where the phrase has no letter");
            continue;
        }
        const int key = key_of_code(phrase[k - 1]);
        if (cell_kind[k] == 1) {
            if (remaining_phrase[k - 1] != phrase[k - 1] || cell_letter[k] != 0)
                alarm(cell + "hidden, but gone from remaining_phrase or showing a glyph");
            if (key != 0 && letter_used[key] == 1)
                alarm(cell + "hidden, though its letter was chosen");
        } else if (cell_kind[k] == 2) {
            if (remaining_phrase[k - 1] != '-' || cell_letter[k] != key || letter_used[key] != 1)
                alarm(cell + "uncovered, but not as its letter's choice leaves it");
        } else {
            alarm(cell + "a letter of the phrase shown as no letter");
        }
    }
}

void check_state()
{
    check_ranges();
    check_turn_state();
    if (stage <= stage_count && stage_prepared == 1)
        check_board();
    else
        check_empty_board();
}

snapshot take_snapshot()
{
    snapshot now;
    now.stage = stage;
    now.stage_prepared = stage_prepared;
    now.player = player;
    now.solve_mode = solve_mode;
    now.fullscreen_switch = fullscreen_switch;
    std::memcpy(now.score, score, sizeof score);
    std::memcpy(now.cell_kind, cell_kind, sizeof cell_kind);
    now.phrase = phrase;
    now.samples = bench_samples().size();
    return now;
}

// BANKRUT fields applied since the previous pass: their sound is the one sign left.
int bankrupts_since(const snapshot& before)
{
    int count = 0;
    const std::vector<played_sample>& played = bench_samples();
    for (size_t i = before.samples; i < played.size(); i++)
        count += played[i].sample == snd_s1;
    return count;
}

// The cells uncovered since the previous pass, all of one letter: a pass carries out
// one click at most. Returns their number and sets key to the letter's key. A stage
// just won was finished by uncovering every cell that was still hidden.
int uncovered_since(const snapshot& before, bool stage_won, int& key)
{
    int count = 0;
    key = 0;
    const std::string& text = stage_won ? before.phrase : phrase;
    for (int k = 1; k <= cell_count; k++) {
        // Before a stage is prepared its board is empty, so a new phrase's cells count too.
        const bool fresh = stage_won ? before.cell_kind[k] == 1
                                     : cell_kind[k] == 2 && before.cell_kind[k] != 2;
        if (!fresh)
            continue;
        const int cell_key = key_of_code(text[k - 1]);
        if (key != 0 && cell_key != key)
            alarm("two letters uncovered in one pass");
        key = cell_key;
        count++;
    }
    return count;
}

// The current player's money for the stage, as the rules leave it after this pass: a
// BANKRUT takes it all, else the letter pays or costs as the rules say.
int expected_money(const snapshot& before, int bankrupts, int cells, int key)
{
    const int money = before.score[before.player][before.stage];
    if (bankrupts > 0)
        return 0;
    return money_after_letter(money, prize, key, cells, before.solve_mode == 1);
}

// A new game from the results screen begins with an empty table and the first player.
void check_new_game()
{
    for (int p = 0; p < player_count; p++)
        for (int s = 1; s <= stage_count; s++)
            require(score[p][s] == 0, "a new game kept money of the last one");
    require(player == 0, "a new game did not begin with player 1");
    tally.new_games++;
}

// On the results screen nothing changes hands.
void check_results_pass(const snapshot& before)
{
    require(std::memcmp(score, before.score, sizeof score) == 0, "money changed on the results screen");
    require(player == before.player, "the turn passed on the results screen");
}

// Money and turns since the previous pass of a stage (or of the pass that won it). A
// stage is prepared and won in one pass only by a phrase of one letter, which no
// phrase file holds; the watch then checks only that the losers' money is gone.
void check_stage_pass(const snapshot& before)
{
    const bool stage_won = stage == before.stage + 1;
    const int s = before.stage;
    const int bankrupts = bankrupts_since(before);
    int key = 0;
    const bool unseen = stage_won && before.stage_prepared == 0;
    const int cells = unseen ? 0 : uncovered_since(before, stage_won, key);
    require(bankrupts <= 1 && (bankrupts == 0 || cells == 0), "more than one spin's field in a pass");
    require(player == before.player || player == (before.player + 1) % player_count,
            "the turn went past the next player");
    require(cells == 0 || player == before.player, "the turn passed after a letter was uncovered");
    require(!stage_won || player == before.player, "the winner of a stage did not keep the turn");
    for (int p = 0; p < player_count; p++)
        for (int t = 1; t <= stage_count; t++) {
            int expected = before.score[p][t];
            if (t == s && p == before.player && unseen)
                continue;
            if (t == s && p == before.player)
                expected = expected_money(before, bankrupts, cells, key);
            else if (t == s && stage_won)
                expected = 0;
            if (score[p][t] != expected)
                alarm("player " + std::to_string(p + 1) + "'s money for stage " + std::to_string(t) +
                      " is " + std::to_string(score[p][t]) + ", the rules make it " +
                      std::to_string(expected));
        }
    tally.bankrupts += bankrupts;
    tally.letters += cells > 0;
    tally.turns_passed += player != before.player;
    tally.stages_won += stage_won;
    tally.games_over += stage_won && stage == stage_count + 1;
}

// Compares this pass with the previous one; notes progress for the stuck detector.
void check_change(const snapshot& before)
{
    if (before.stage == stage_count + 1 && stage == 1) {
        check_new_game();
    } else if (before.stage == stage_count && stage == 1) {
        // Enter held at the poll of the pass that won the last stage starts the new game
        // in that same pass: the results show for one frame.
        tally.stages_won++;
        tally.games_over++;
        check_new_game();
    }
    else if (before.stage == stage_count + 1 && stage == before.stage)
        check_results_pass(before);
    else if (stage == before.stage || stage == before.stage + 1)
        check_stage_pass(before);
    else
        alarm("stage went from " + std::to_string(before.stage) + " to " + std::to_string(stage));
    int uncovered = 0, uncovered_before = 0;
    for (int k = 1; k <= cell_count; k++) {
        uncovered += cell_kind[k] == 2;
        uncovered_before += before.cell_kind[k] == 2;
    }
    if (stage != before.stage || player != before.player || uncovered > uncovered_before)
        last_progress_at = bench_now();
    tally.solves += solve_mode == 1 && before.solve_mode == 0;
    tally.fullscreen += fullscreen_switch == 1 && before.fullscreen_switch == 0;
}

}  // namespace

void watch_start(double stuck_after_seconds)
{
    have_last = false;
    last_frames = 0;
    last_read_at = -1;
    last_frame_at = 0;
    last_progress_at = 0;
    stuck_seconds = stuck_after_seconds;
    tally = watch_tally{};
}

// Reads with neither a frame nor virtual time in between (a panel's wait for the button's
// release reads a thousand times a millisecond) change nothing and are not checked; but
// a minute without a frame means the game hangs somewhere.
void watch_pass()
{
    const double now = bench_now();
    const bool framed = bench_frames() != last_frames;
    if (have_last && !framed && now == last_read_at)
        return;
    last_read_at = now;
    if (framed) {
        last_frames = bench_frames();
        last_frame_at = now;
    } else if (now - last_frame_at > 60) {
        alarm("no frame presented for a minute of input reads");
    }
    check_state();
    if (have_last)
        check_change(last);
    // The watch runs inside the poll, which has just kept the pointer and buttons that
    // this pass acts on but not yet worked out their zone.
    const int zone = hit_zone(pointer_x, pointer_y);
    tally.panels += (zone == zone_description || zone == zone_info) && button_down == 1;
    tally.checks++;
    const double still = now - last_progress_at;
    if (still > tally.longest_still)
        tally.longest_still = still;
    if (still > stuck_seconds)
        alarm("stuck: no letter uncovered, no turn passed and no stage won for " +
              std::to_string(static_cast<int>(stuck_seconds)) + " virtual seconds");
    last = take_snapshot();
    have_last = true;
}

const watch_tally& watch_result() { return tally; }
