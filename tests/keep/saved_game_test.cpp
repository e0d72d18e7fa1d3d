// The game in progress as text: read back as the same game, and refused, with its
// reason, in every way a disk, an editor or another version can spoil it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/phrase_format.h"
#include "game_fixture.h"

// A phrase as the file stores it: scrambled, in quotes.
static std::string stored(const std::string& phrase_text)
{
    std::string text = "\"";
    // Every byte goes through unchecked, spaces too, which lets the table below build a phrase
    // holding a '?' and leave the refusal to the reader.
    for (char c : phrase_text)
        text += scramble_char(c);
    return text + '"';
}

TEST_F(kept_game, the_text_reads_back_as_the_same_game)
{
    const std::string text = good_text();
    // Copied now because the test clears remaining_phrase before restoring; the last check
    // compares against this copy.
    const std::string hidden = remaining_phrase;
    saved_game game;
    // A null result means the text was accepted, anything else is the reason for refusing it. The
    // test stops here on a refusal, since game would hold nothing worth restoring.
    ASSERT_EQ(read_saved_game(text, game), nullptr) << text;
    // Writing the game out again must give the same text byte for byte, so whatever the text says
    // has to survive in saved_game.
    EXPECT_EQ(saved_game_text(game), text);
    std::string before;
    // The snapshot has to come before the clearing below, or it would record the emptied state.
    copy_game_state(before);
    // Into a fresh game: the glyphs and the letters still hidden are worked out again.
    std::fill(cell_letter, cell_letter + cell_count + 1, 0);
    // The fixture has already filled these globals with the right values, so without the clearing
    // a restore that forgot them would still pass.
    remaining_phrase.clear();
    for (std::string& name : category_names)
        name.clear();
    restore_saved_game(game);
    std::string after;
    copy_game_state(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(remaining_phrase, hidden);
}

// Every way a file can be spoilt, by a disk, an editor or another version of the game.
TEST_F(kept_game, a_spoilt_text_is_refused_with_its_reason)
{
    // Each case spoils a copy of this one accepted text, so the refusal can be put down to the
    // single change made.
    const std::string good = good_text();
    std::string other_phrase = phrase;
    // Letters become Z and spaces stay, so ALA MA KOTA would turn into ZZZ ZZ ZZZZ: length and
    // word breaks still fit, and only the look-up in the lists can refuse it.
    for (char& c : other_phrase)
        if (c != ' ')
            c = 'Z';
    // A well-formed line for the phrase on the board. The last case repeats it four times, so it
    // is the number of lines that is wrong and not what they say.
    const std::string played_line = "played " + std::to_string(category_index) + ' ' + stored(phrase);
    struct spoilt {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Most replacements keep the line's form, so that the check named by the reason is the one
    // reached. The board with a cell kind 3 has 1 + 47 digits, the full 48, and fails on the kind,
    // not the length. The other category wraps round, 7 giving (7 + 1) % 8 = 0, and so stays in
    // range. The garbage is given its length of 18 because a plain literal would end at its first
    // zero byte.
    const std::vector<spoilt> cases = {
        {"empty", "",
         "not a saved game"},
        {"cut short in the middle", good.substr(0, good.size() / 2),
         "damaged"},
        {"cut short before end", good.substr(0, good.size() - 4),
         "damaged or cut short"},
        {"no last line feed", good.substr(0, good.size() - 1),
         "damaged or cut short"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18),
         "not a saved game"},
        {"another version", with_line(good, saved_game_heading, std::string(saved_game_heading) + " 2"),
         "a saved game of another version"},
        {"a line left out", with_line(good, "prize", ""),
         "damaged"},
        {"a line twice", with_line(good, "player", "player 1\nplayer 1"),
         "damaged"},
        {"a line after end", good + "stage 3\n",
         "damaged or cut short"},
        {"letters in a number", with_line(good, "stage", "stage two"),
         "damaged"},
        {"a huge number", with_line(good, "stage", "stage 99999999999"),
         "damaged"},
        {"stage 0", with_line(good, "stage", "stage 0"),
         "stage out of range"},
        {"stage 6", with_line(good, "stage", "stage 6"),
         "stage out of range"},
        {"player 3", with_line(good, "player", "player 3"),
         "player out of range"},
        {"money beyond the board", with_line(good, "money 2", "money 2 0 90000 0"),
         "money out of range"},
        {"money below every vowel", with_line(good, "money 2", "money 2 0 -5000 0"),
         "money out of range"},
        {"money in a stage not played", with_line(good, "money 4", "money 4 100 0 0"),
         "money where the rules leave none"},
        {"two winners of a stage", with_line(good, "money 1", "money 1 900 100 0"),
         "money where the rules leave none"},
        {"a money line of another stage", with_line(good, "money 3", "money 4 0 0 0"),
         "damaged"},
        {"the wheel between fields", with_line(good, "wheel_angle", "wheel_angle 40"),
         "the wheel does not rest on a field"},
        {"the wheel past a turn", with_line(good, "wheel_angle", "wheel_angle 360"),
         "the wheel does not rest on a field"},
        {"no field of the wheel", with_line(good, "prize", "prize 333"),
         "prize is no field of the wheel"},
        {"no state of a turn", with_line(good, "turn", "turn 1 0 0 1"),
         "the turn flags make no state of a turn"},
        {"a turn without an amount", with_line(good, "prize", "prize -1"),
         "a turn without an amount spun or a stage set up"},
        {"a key beyond the panel", with_line(good, "clicked_key", "clicked_key 33"),
         "clicked_key or the notice flag out of range"},
        {"category 8", with_line(good, "category", "category 8"),
         "category out of range"},
        {"a phrase not in the lists", with_line(good, "phrase", "phrase " + stored(other_phrase)),
         "the phrase is in none of the lists"},
        {"a phrase of another category",
         with_line(good, "category", "category " + std::to_string((category_index + 1) % 8)),
         "the phrase is in none of the lists"},
        {"a phrase byte outside the code", with_line(good, "phrase", "phrase " + stored("ALA MA KOTA?")),
         "damaged"},
        {"a phrase without quotes", with_line(good, "phrase", "phrase " + phrase),
         "damaged"},
        {"a board too short", with_line(good, "board", "board 0000"),
         "damaged"},
        {"a board of another phrase", with_line(good, "board", "board " + std::string(48, '1')),
         "the board does not match the phrase"},
        {"an empty board under a phrase",
         with_line(good, "board", "board " + std::string(48, '0')),
         "the board does not match the phrase"},
        {"a cell kind 3", with_line(good, "board", "board 3" + std::string(47, '0')),
         "damaged"},
        {"keys that disagree with the board", with_line(good, "used", "used " + std::string(32, '0')),
         "the used keys do not match the board"},
        {"a played phrase not in the lists",
         with_line(good, "played", "played 0 " + stored(other_phrase)),
         "a played phrase is in none of the lists"},
        {"the board's phrase not played", with_line(good, "played", ""),
         "the phrase on the board is not among those played"},
        {"more phrases played than stages",
         with_line(good, "played",
                   played_line + "\n" + played_line + "\n" + played_line + "\n" + played_line),
         "more phrases played than stages"},
    };
    for (const spoilt& c : cases) {
        saved_game game;
        // A mark to find again after the call: a refusing read must leave the caller's game as it
        // was, not half filled.
        game.stage = 4;
        const char* why = read_saved_game(c.text, game);
        // The whole reason must match, so "damaged" does not pass for "damaged or cut short". A
        // text wrongly accepted gives null, which EXPECT_STREQ reports as a mismatch, and the
        // remaining cases still run.
        EXPECT_STREQ(why, c.reason) << c.what << ":\n" << c.text;
        EXPECT_EQ(game.stage, 4) << c.what << ": a refused file changed the game";
    }
}
