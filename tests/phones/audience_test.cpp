// The audience on the bench: guesses judged in a table of cases, and whole games of
// computers with audience pages guessing through the phone server in memory; every
// message an audience page gets is read for the phrase.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bench.h"
#include "fake_server.h"
#include "players/players.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// A phrase written in capitals with its marks, in the letter code; a space stays a space.
std::string code_of(const std::string& text)
{
    std::string code;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        next_code_point(text, at);
        const std::string letter = text.substr(start, at - start);
        if (letter == " ") {
            code += ' ';
            continue;
        }
        for (int k = 1; k <= letter_count; k++)
            if (letter == letter_names[k])
                code += key_alphabet[k - 1];
    }
    return code;
}

TEST(audience, a_guess_counts_its_letters_alone_marks_or_none)
{
    const std::string phrase = code_of("ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    const struct {
        const char* guess;
        bool right;
        const char* why;
    } cases[] = {
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", true, "as the board spells it"},
        {"zażółć gęślą jaźń", true, "small letters"},
        {"zAżÓłĆ gĘśLą JaŹń", true, "mixed case"},
        {"zazolc gesla jazn", true, "no marks at all"},
        {"zażolc gęsla jazń", true, "some marks"},
        {"ZAŻÓŁĆGĘŚLĄJAŹŃ", true, "no spaces"},
        {"  zażółć   gęślą jaźń  ", true, "spaces anywhere"},
        {"Zażółć, gęślą jaźń!", true, "punctuation"},
        {"„Zażółć gęślą – jaźń”…", true, "a phone's own quotes and dashes"},
        {"zażółć gęślą", false, "a word short"},
        {"zażółć gęślą jaźń ja", false, "a word extra"},
        {"zażółć gęślą jaź", false, "a letter short"},
        {"żażółć gęślą jaźń", false, "a mark where the phrase has none"},
        {"zaźółć gęślą jaźń", false, "the other mark"},
        {"zażółć gęślą jaqń", false, "a letter the alphabet has not"},
        {"zażółć gęślą jaéń", false, "a marked letter of another language"},
        {"", false, "nothing"},
        {"!!! ...", false, "no letter at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guess_matches(c.guess, phrase), c.right) << c.why << ": " << c.guess;
    // Nothing is ever the phrase of an empty board.
    EXPECT_FALSE(guess_matches("", ""));
}

TEST(audience, the_phrase_is_written_as_words_rows_apart)
{
    // "STARY" fills the first row's end, "DOM" begins the second: two words, not one.
    std::string board(board_cell_count, ' ');
    const std::string first = code_of("STARY"), second = code_of("DOM");
    board.replace(board_row_start(1) - first.size(), first.size(), first);
    board.replace(board_row_start(1), second.size(), second);
    EXPECT_EQ(phrase_words(board), "STARY DOM");
    EXPECT_EQ(phrase_words(code_of("PAN  ŁĄKA")), "PAN ŁĄKA");
}

// An audience page's action, as the server queues it.
phone_action audience_action(int page, phone_kind kind, const std::string& text = "", const std::string& name = "")
{
    return phone_action{-1, kind, 0, name, page, text};
}

std::string mark_of(int page)
{
    return std::string(31, '0') + char('a' + page);
}

// The hidden tiles on the board now.
int hidden_now()
{
    int hidden = 0;
    for (int k = 1; k <= cell_count; k++)
        hidden += cell_kind[k] == 1;
    return hidden;
}

// The hidden letters' words on the board now: the words of the phrase with a tile
// still hidden.
std::vector<std::string> hidden_words()
{
    std::vector<std::string> words;
    std::string word;
    bool hidden = false;
    for (int k = 1; k <= cell_count + 1; k++) {
        const bool row_start = k == board_row_start(1) + 1 || k == board_row_start(2) + 1 ||
                               k == board_row_start(3) + 1;
        if (k > cell_count || cell_kind[k] == 0 || row_start) {
            if (hidden && word.size() >= 3)
                words.push_back(word);
            word.clear();
            hidden = false;
        }
        if (k <= cell_count && cell_kind[k] != 0) {
            word += letter_names[key_of_code(phrase[k - 1])];
            hidden = hidden || cell_kind[k] == 1;
        }
    }
    return words;
}

// What the script saw of a game with an audience.
struct audience_game {
    std::vector<std::string> faults;
    int right = 0, wrong = 0, held = 0, stages_guessed = 0;
    std::map<int, audience_view> last_view;  // each page's last view of its own
};

// Three computers play; four audience pages watch. Page 1 guesses wrong as soon as the
// stage starts, at once again (held back), then right 5 s later, and again (once a
// stage); page 2 guesses the last stage's phrase; page 3 leaves and comes back with its
// mark; page 4 never guesses, and every message it gets is read for hidden words. Key
// and spin messages from the audience would be refused by the server before the game;
// on the game's side an audience action is never a tap.
audience_game play_with_audience(unsigned seed)
{
    audience_game game;
    bench_reset(seed);
    fake_phones_reset();
    bench_skip_pixels(true);
    bench_time_limit(1e9);
    phones_on = 1;
    listen_address = "127.0.0.1";
    for (int p = 0; p < player_count; p++)
        computer_seat[p] = computer_latwy[p] = 1;
    for (int page = 1; page <= 4; page++)
        fake_phones_push(audience_action(page, phone_kind::join, mark_of(page), page == 1 ? "Kasia" : ""));
    bench_hold(0.5, 10, 10);
    bench_hold(0.2, 10, 10, 0, {ALLEGRO_KEY_ENTER});
    int stage_played = 0;
    double wrong_at = -1;
    int pushed_hidden = 0;
    std::string last_words;
    size_t told_read = 0, tables_read = 0;
    double results_at = -1;
    bench_player([&](tape_step& step) {
        step = tape_step{};
        step.seconds = 0.05;
        step.x = step.y = 10;
        const double now = bench_now();
        // Every message told since the last look, at the stage it came in.
        const auto& told = fake_phones_told();
        for (; told_read < told.size(); told_read++) {
            const fake_told& m = told[told_read];
            if (m.is_view) {
                game.last_view[m.page] = m.view;
            } else if (m.answer == audience_answer::right) {
                game.right++;
                if (m.gained > pushed_hidden || m.gained < hidden_now() || m.gained == 0)
                    game.faults.push_back("a right guess scored " + std::to_string(m.gained) + " with " +
                                          std::to_string(pushed_hidden) + " hidden");
            } else if (m.answer == audience_answer::wrong) {
                game.wrong++;
            } else {
                game.held++;
            }
            if (m.page == 4)
                for (const std::string& word : hidden_words())
                    if (stage <= stage_count && stage_prepared == 1 && m.view.phrase.find(word) != std::string::npos)
                        game.faults.push_back("page 4 was told a hidden word " + word + ": " + m.view.phrase);
        }
        // Every table the audience was sent: nothing to press, no hidden word anywhere.
        const auto& tables = fake_phones_audience_tables();
        for (; tables_read < tables.size(); tables_read++) {
            const phone_table& t = tables[tables_read];
            std::string text = t.category + "|" + t.message + "|" + t.prize + "|" + t.used;
            for (const std::string& row : t.rows)
                text += "|" + row;
            if (t.keys.find('1') != std::string::npos || t.spin || t.solve || t.solving || t.seat != -1)
                game.faults.push_back("the audience's table offers a move");
            for (const std::string& word : hidden_words())
                if (stage <= stage_count && stage_prepared == 1 && text.find(word) != std::string::npos)
                    game.faults.push_back("the audience's table shows a hidden word " + word + ": " + text);
        }
        if (stage > stage_count) {
            if (results_at < 0)
                results_at = now;
            if (now > results_at + 1)
                step.keys = {ALLEGRO_KEY_ESCAPE};
            return true;
        }
        if (stage_prepared == 0 || hidden_now() == 0)
            return true;
        if (stage != stage_played) {
            // A new stage: page 2 tries the last one's phrase, page 1 something wrong,
            // twice; page 3 leaves.
            stage_played = stage;
            if (!last_words.empty())
                fake_phones_push(audience_action(2, phone_kind::guess, last_words));
            fake_phones_push(audience_action(1, phone_kind::guess, "nie wiem"));
            fake_phones_push(audience_action(1, phone_kind::guess, "nie wiem"));
            if (stage == 2)
                fake_phones_push(audience_action(3, phone_kind::leave));
            if (stage == 3)
                fake_phones_push(audience_action(5, phone_kind::join, mark_of(3)));
            wrong_at = now;
            last_words = phrase_words(phrase);
            return true;
        }
        if (wrong_at >= 0 && now > wrong_at + audience_guess_pause + 0.5) {
            pushed_hidden = hidden_now();
            fake_phones_push(audience_action(1, phone_kind::guess, last_words));
            fake_phones_push(audience_action(1, phone_kind::guess, last_words));
            if (stage >= 3)
                fake_phones_push(audience_action(5, phone_kind::guess, last_words));
            wrong_at = -1;
            game.stages_guessed++;
        }
        return true;
    });
    try {
        EXPECT_EQ(bench_run_game(), 0);
    } catch (const bench_tape_end& end) {
        game.faults.push_back(end.message);
    } catch (const bench_failure& failure) {
        game.faults.push_back("the game stopped: " + failure.message);
    }
    bench_player(nullptr);
    return game;
}

}  // namespace

TEST(audience, guesses_over_whole_games_score_once_a_stage_and_never_leak_the_phrase)
{
    for (unsigned seed = 1; seed <= 2; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const audience_game game = play_with_audience(seed);
        for (const std::string& fault : game.faults)
            ADD_FAILURE() << fault;
        ASSERT_EQ(game.stages_guessed, stage_count);
        // Page 1's wrong guess and its repeat held back, every stage; its right guess and
        // the repeat held back (once a stage); page 2's last phrase wrong from stage 2 on;
        // page 3 back with its mark from stage 3, right.
        EXPECT_EQ(game.wrong, stage_count + (stage_count - 1));
        EXPECT_EQ(game.right, stage_count + (stage_count - 2));
        EXPECT_EQ(game.held, 2 * stage_count);
        // The results: Kasia first, page 3 (back as the same "Widz 3") after her; page 4
        // last of four, with nothing.
        const audience_view& kasia = game.last_view.at(1);
        EXPECT_EQ(kasia.name, "Kasia");
        EXPECT_EQ(kasia.place, 1);
        EXPECT_EQ(kasia.of, 4);
        const audience_view& back = game.last_view.at(5);
        EXPECT_EQ(back.name, "Widz 3");
        EXPECT_EQ(back.place, 2);
        EXPECT_GT(back.points, 0);
        EXPECT_LT(back.points, kasia.points);
        const audience_view& silent = game.last_view.at(4);
        EXPECT_EQ(silent.points, 0);
        EXPECT_EQ(silent.place, 4);
        // Every page was shown the last stage's phrase once it was over.
        EXPECT_FALSE(silent.phrase.empty());
        EXPECT_EQ(silent.phrase_stage, stage_count);
        // The big screen's figures: the best five, highest first.
        EXPECT_EQ(audience_best_names[0], "Kasia");
        EXPECT_EQ(audience_best_names[1], "Widz 3");
        EXPECT_EQ(audience_best_names[4], "");
        EXPECT_EQ(audience_members, 4);
    }
}

namespace {

// A game with phones, the wheel spun at the table; with join_at >= 0 an audience page
// joins at that virtual time. The frames logged, and a copy of the last screen.
struct table_run {
    std::vector<logged_frame> frames;
    ALLEGRO_BITMAP* last = nullptr;
};

table_run run_table(double join_at)
{
    bench_reset(5);
    fake_phones_reset();
    phones_on = 1;
    listen_address = "127.0.0.1";
    bench_log_frames();
    bench_hold(0.5, 10, 10);
    bench_hold(0.2, 10, 10, 0, {ALLEGRO_KEY_ENTER});
    bench_hold(4, 10, 10);
    bench_hold(0.3, 702, 470);
    bench_hold(0.3, 702, 470, 1);
    bench_hold(12, 702, 470);
    bool joined = false;
    bench_player([&](tape_step& step) {
        if (join_at >= 0 && !joined && bench_now() >= join_at) {
            joined = true;
            fake_phones_push(audience_action(1, phone_kind::join, mark_of(1), "Kasia"));
        }
        step = tape_step{0.1, 702, 470, 0, {}};
        if (bench_now() > 25)
            step.keys = {ALLEGRO_KEY_ESCAPE};
        return true;
    });
    EXPECT_EQ(bench_run_game(), 0);
    bench_player(nullptr);
    table_run run;
    run.frames = bench_frame_log();
    run.last = al_clone_bitmap(bench_screen());
    return run;
}

}  // namespace

// With nobody of the audience the table is drawn exactly as ever, frame for frame; once
// one joins, only the counter line under the letter panel is new.
TEST(audience, an_empty_audience_leaves_every_frame_as_it_was)
{
    // A frame of the board's reveal is not the same from one run of a process to the
    // next: two runs without an audience show which frames are, and those must not
    // change before anyone of the audience joins.
    const table_run alone = run_table(-1);
    const table_run again = run_table(-1);
    const table_run watched = run_table(20);
    ASSERT_GT(alone.frames.size(), 50u);
    size_t before = 0, compared = 0;
    for (; before < alone.frames.size() && alone.frames[before].at < 20; before++) {
        ASSERT_LT(before, watched.frames.size());
        ASSERT_LT(before, again.frames.size());
        EXPECT_EQ(alone.frames[before].at, watched.frames[before].at) << "frame " << before;
        if (alone.frames[before].hash != again.frames[before].hash)
            continue;
        compared++;
        EXPECT_EQ(alone.frames[before].hash, watched.frames[before].hash) << "frame " << before;
    }
    EXPECT_GT(compared, 50u);
    // After the join: the strip of the counter differs, nothing else does.
    EXPECT_GT(bench_region_difference(alone.last, 40, 551, watched.last, 40, 551, 450, 18), 40);
    EXPECT_EQ(bench_region_difference(alone.last, 0, 0, watched.last, 0, 0, 800, 551), 0);
    EXPECT_EQ(bench_region_difference(alone.last, 0, 569, watched.last, 0, 569, 800, 31), 0);
    for (const table_run* run : {&alone, &again, &watched})
        al_destroy_bitmap(run->last);
}
