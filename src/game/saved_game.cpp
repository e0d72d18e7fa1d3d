// The game in progress as text: written from the game state, read back and checked.
#include "game/saved_game.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "base/phrase_format.h"
#include "shell/shell.h"
#include "system/system.h"
#include "wheel/wheel.h"

// Carries a game in progress between the live game state and a line-by-line text. One way, the
// globals are copied into a plain struct, which is then written out with its phrases scrambled.
// The other way, the text is parsed into a fresh struct, checked field against field and against
// the phrase lists, and handed over only when it all holds; restoring then copies it into the
// globals and works out again what the text leaves out. The writer and the reader share one fixed
// order of lines, so a change to either needs the same change in the other.
saved_game take_saved_game()
{
    saved_game game;
    game.stage = stage;
    game.stage_prepared = stage_prepared;
    game.player = player;
    // Copies the whole table as one run of ints, each player's unused column for stage 0 included;
    // both arrays must keep the same shape, player_count rows of stage_count + 1.
    std::copy(&score[0][0], &score[0][0] + player_count * (stage_count + 1), &game.score[0][0]);
    game.wheel_angle = wheel_angle;
    game.prize = prize;
    game.letters_enabled = letters_enabled;
    game.wheel_locked = wheel_locked;
    game.consonant_picks = consonant_picks;
    game.solve_mode = solve_mode;
    game.consonants_left = consonants_left;
    game.clicked_key = clicked_key;
    game.consonants_notice_shown = consonants_notice_shown;
    game.category_index = category_index;
    game.phrase = phrase;
    // The cells and the keys are numbered from 1, so each array has one element more than its
    // count, and the copy takes element 0 along.
    std::copy(cell_kind, cell_kind + cell_count + 1, game.cell_kind);
    std::copy(letter_used, letter_used + letter_count + 1, game.letter_used);
    for (int c = 0; c < category_count; c++)
        game.played[c] = played_phrases[c];
    return game;
}

// An uncovered cell shows its letter's glyph and is gone from the letters still hidden.
// Between stages the last stage's phrase stays, every letter of it uncovered, as the
// won stage left it.
void restore_saved_game(const saved_game& game)
{
    // Nothing is checked from here on: the values go straight into the live state, so a game that
    // came from text must have passed read_saved_game first.
    stage = game.stage;
    stage_prepared = game.stage_prepared;
    player = game.player;
    std::copy(&game.score[0][0], &game.score[0][0] + player_count * (stage_count + 1), &score[0][0]);
    wheel_angle = game.wheel_angle;
    prize = game.prize;
    letters_enabled = game.letters_enabled;
    wheel_locked = game.wheel_locked;
    consonant_picks = game.consonant_picks;
    solve_mode = game.solve_mode;
    consonants_left = game.consonants_left;
    clicked_key = game.clicked_key;
    consonants_notice_shown = game.consonants_notice_shown;
    category_index = game.category_index;
    phrase = game.phrase;
    // Starts as the full phrase and loses its uncovered letters in the loop below. It is not part
    // of the saved text because the phrase and the cell kinds are enough to rebuild it.
    remaining_phrase = phrase;
    for (int k = 0; k <= cell_count; k++) {
        cell_kind[k] = game.cell_kind[k];
        cell_fresh[k] = 0;
        // Cell k shows phrase[k - 1], so cell 1 holds the first character. The test on the
        // phrase's length comes before the lookup and keeps cell 0, and the cells past the end,
        // from indexing outside it. A space has key 0 and never counts as uncovered.
        const bool uncovered = k >= 1 && k <= static_cast<int>(phrase.size()) &&
                               key_of_code(phrase[k - 1]) != 0 &&
                               (cell_kind[k] == 2 || stage_prepared == 0);
        // Between stages the board is empty, every kind being 0, so no glyph is set even though
        // each letter counts as uncovered; only the mark in remaining_phrase is made then.
        cell_letter[k] = uncovered && cell_kind[k] == 2 ? key_of_code(phrase[k - 1]) : 0;
        if (uncovered)
            remaining_phrase[k - 1] = '-';
    }
    std::copy(game.letter_used, game.letter_used + letter_count + 1, letter_used);
    bool played_any = false;
    for (int c = 0; c < category_count; c++) {
        played_phrases[c] = game.played[c];
        played_any = played_any || !game.played[c].empty();
    }
    // The names are all set or all empty, by whether any category has a played phrase; played_any
    // is therefore settled over every category before this second loop starts.
    for (int c = 0; c < category_count; c++)
        category_names[c] = played_any ? category_labels[c] : "";
}

// ---- The text ----

static void add_line(std::string& text, const char* name, std::initializer_list<int> values)
{
    text += name;
    // Each value gets a space before it, so the line has no space at its end, which read_numbers
    // would refuse. Stage 2 with 1500, 0 and -200 gives "money 2 1500 0 -200".
    for (int value : values)
        text += ' ' + std::to_string(value);
    text += '\n';
}

// A phrase in quotes, stored scrambled as the phrase files store it, so that a look
// into the file does not give the answer away; it holds spaces, at its ends too.
static std::string quoted(const std::string& phrase_text)
{
    std::string text = "\"";
    for (char c : phrase_text)
        text += scramble_char(c);
    return text + '"';
}

std::string saved_game_text(const saved_game& game)
{
    std::string text;
    text.reserve(1024);
    add_line(text, saved_game_heading, {saved_game_version});
    add_line(text, "stage", {game.stage});
    add_line(text, "stage_prepared", {game.stage_prepared});
    add_line(text, "player", {game.player});
    // One line for each stage, led by the stage's number, which the reader compares with the
    // number it expects. The three players are written out by hand here, while the reader loops
    // over player_count.
    for (int s = 1; s <= stage_count; s++)
        add_line(text, "money", {s, game.score[0][s], game.score[1][s], game.score[2][s]});
    add_line(text, "wheel_angle", {game.wheel_angle});
    add_line(text, "prize", {game.prize});
    add_line(text, "turn", {game.letters_enabled, game.wheel_locked, game.consonant_picks, game.solve_mode});
    add_line(text, "consonants_left", {game.consonants_left});
    add_line(text, "clicked_key", {game.clicked_key});
    add_line(text, "consonants_notice_shown", {game.consonants_notice_shown});
    add_line(text, "category", {game.category_index});
    text += "phrase " + quoted(game.phrase) + '\n';
    text += "board ";
    // Each cell becomes one digit with nothing between, so a kind must stay within 0..9; the
    // reader takes only 0..2.
    for (int k = 1; k <= cell_count; k++)
        text += static_cast<char>('0' + game.cell_kind[k]);
    text += "\nused ";
    for (int i = 1; i <= letter_count; i++)
        text += static_cast<char>('0' + game.letter_used[i]);
    text += '\n';
    // One line for each played phrase, none for a category without any, so the number of these
    // lines varies and the reader goes on for as long as it meets the name.
    for (int c = 0; c < category_count; c++)
        for (const std::string& played : game.played[c])
            text += "played " + std::to_string(c) + ' ' + quoted(played) + '\n';
    text += "end\n";
    return text;
}

namespace {

// Reads the text line by line, each line a name and what follows it.
struct line_reader {
    // The lines without their line feeds; next is the first one not yet taken and moves only when
    // take succeeds.
    std::vector<std::string> lines;
    size_t next = 0;

    explicit line_reader(const std::string& text)
    {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start));  // no line feed: cut short
                // The added character makes each later check fail: "end" without its line feed
                // becomes "end\r", which is not the closing line, and a number or a quoted phrase
                // no longer ends where it must.
                lines.back() += '\r';                // never a good line
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    // The rest of the next line after "name ", when the next line is one of name.
    bool take(const std::string& name, std::string& rest)
    {
        if (next >= lines.size())
            return false;
        const std::string& line = lines[next];
        // The space is part of the comparison, so asking for "stage" does not match a
        // "stage_prepared" line. On a mismatch next stays put and rest is left as it was.
        if (line.compare(0, name.size() + 1, name + ' ') != 0)
            return false;
        rest = line.substr(name.size() + 1);
        next++;
        return true;
    }

    // Looks at the next line without taking it, for the one kind of line that may come any number
    // of times.
    bool at(const std::string& name) const
    {
        return next < lines.size() && lines[next].compare(0, name.size() + 1, name + ' ') == 0;
    }
};

// Whole numbers parted by single spaces, exactly count of them, each a few digits with
// an optional minus.
bool read_numbers(const std::string& rest, int* values, int count)
{
    size_t at = 0;
    for (int i = 0; i < count; i++) {
        // The separator is taken inside the test. A second space is then met where a digit should
        // be, and leaves digits at 0, which is refused.
        if (i > 0 && (at >= rest.size() || rest[at++] != ' '))
            return false;
        const bool negative = at < rest.size() && rest[at] == '-';
        at += negative;
        long value = 0;
        int digits = 0;
        // Nine digits at most keep the value at 999999999 or less, which fits an int. A tenth
        // digit is left unread and fails the next separator test or the final one.
        while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && digits < 9) {
            value = value * 10 + (rest[at++] - '0');
            digits++;
        }
        if (digits == 0)
            return false;
        values[i] = static_cast<int>(negative ? -value : value);
    }
    // Text left after the last number refuses the line, so "3 4" is not accepted where one number
    // is asked for.
    return at == rest.size();
}

// Fails the same way for a line of another name and for bad numbers. In the second case the line
// has been taken already, so the caller has to give up rather than try another name.
bool read_line_numbers(line_reader& in, const char* name, int* values, int count)
{
    std::string rest;
    return in.take(name, rest) && read_numbers(rest, values, count);
}

// A quoted phrase, scrambled: only spaces and the letter code between the quotes.
bool read_quoted(const std::string& rest, std::string& text)
{
    // The length test keeps a lone quote from serving as both the opening and the closing one. Two
    // quotes with nothing between pass as an empty phrase, which is allowed between stages.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        return false;
    text = rest.substr(1, rest.size() - 2);
    // Works on the characters in place, so on a refusal text is left partly unscrambled and must
    // not be used.
    for (char& c : text) {
        c = unscramble_char(c);
        if (c != ' ' && key_of_code(c) == 0)
            return false;
    }
    return true;
}

// A row of single digits 0..highest, exactly count of them, into values[1..count].
bool read_digits(const std::string& rest, int* values, int count, int highest)
{
    if (rest.size() != static_cast<size_t>(count))
        return false;
    for (int i = 0; i < count; i++) {
        if (rest[i] < '0' || rest[i] > '0' + highest)
            return false;
        // Shifted by one to match the numbering from 1; values[0] is not written.
        values[i + 1] = rest[i] - '0';
    }
    return true;
}

// The lines of a shipped phrase file, unscrambled; empty when it cannot be read.
std::vector<std::string> shipped_phrases(int c)
{
    const std::string name = std::string("h/") + phrase_file_stem + std::to_string(c) + phrase_file_suffix;
    std::ifstream file(system_path(media_path(name.c_str())), std::ios::binary);
    std::vector<std::string> phrases;
    std::string line;
    while (std::getline(file, line)) {
        // The carriage return goes before the unscrambling, since it belongs to the line ending
        // and was never scrambled. The file is opened in binary, so it can still be there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (char& b : line)
            b = unscramble_char(b);
        phrases.push_back(line);
    }
    return phrases;
}

// The lists the game draws from now: the shipped files, or the player's own list.
struct phrase_lists {
    // Marks the categories whose file has been read, even one that gave no lines, so each file is
    // opened at most once for one check and only when a phrase of its category is looked up.
    bool read[category_count] = {};
    std::vector<std::string> shipped[category_count];

    bool hold(int c, const std::string& text)
    {
        // With a list of the player's own, the shipped files are not read at all, so a game saved
        // under one list is refused when its phrases are missing from the list now in play.
        const std::vector<std::string>* list = &own_phrases[c];
        if (phrase_list_path.empty()) {
            if (!read[c])
                shipped[c] = shipped_phrases(c);
            read[c] = true;
            list = &shipped[c];
        }
        return !text.empty() && std::find(list->begin(), list->end(), text) != list->end();
    }
};

// Money a player can hold for one stage: at most every cell a consonant paid at the
// wheel's best amount, and at least every vowel bought on credit (once no consonant is
// hidden, a vowel may be bought at any balance).
bool money_in_range(int money)
{
    int best = 0, vowels = 0;
    for (int value : wheel_fields)
        best = std::max(best, value);
    for (int k = 1; k <= letter_count; k++)
        vowels += key_is_vowel(k);
    // The lower bound is 200 for each vowel key: nine such keys would allow down to -1800. The
    // bounds are wide on purpose of covering any order of play, so a value inside them need not be
    // reachable.
    return money >= -200 * vowels && money <= best * cell_count;
}

bool is_flag(int value) { return value == 0 || value == 1; }

// Every field within what the game state allows, and the fields agreeing with each
// other as the rules leave them at the end of a pass.
const char* check_fields(const saved_game& g, phrase_lists& lists)
{
    if (g.stage < 1 || g.stage > stage_count || !is_flag(g.stage_prepared))
        return "stage out of range";
    if (g.player < 0 || g.player >= player_count)
        return "player out of range";
    for (int s = 1; s <= stage_count; s++) {
        int holding = 0;
        for (int p = 0; p < player_count; p++) {
            if (!money_in_range(g.score[p][s]))
                return "money out of range";
            // Counts the players with any money in this stage, a debt included, since the test is
            // for not being zero.
            holding += g.score[p][s] != 0;
        }
        // A stage still to come must have no money, and a finished one may have at most one
        // player's. The current stage is free, as all the players may hold money in it.
        if ((s > g.stage && holding > 0) || (s < g.stage && holding > 1))
            return "money where the rules leave none";
    }
    // A field spans 18 degrees, which gives 20 resting places from 0 to 342; 350 is refused
    // because it lies between two of them.
    if (g.wheel_angle < 0 || g.wheel_angle >= 360 || g.wheel_angle % 18 != 0)
        return "the wheel does not rest on a field";
    if (std::find(wheel_fields, wheel_fields + 21, g.prize) == wheel_fields + 21)
        return "prize is no field of the wheel";
    const int flags = g.letters_enabled * 1000 + g.wheel_locked * 100 + g.consonant_picks * 10 + g.solve_mode;
    if (flags != 0 && flags != 1100 && flags != 1010 && flags != 1101)
        return "the turn flags make no state of a turn";
    if (g.consonants_left < 0 || g.consonants_left > cell_count || (flags == 1100 && g.consonants_left == 0))
        return "consonants_left out of range";
    if (g.letters_enabled == 1 && (g.prize <= 0 || g.stage_prepared == 0))
        return "a turn without an amount spun or a stage set up";
    if (g.clicked_key < 0 || g.clicked_key > letter_count || !is_flag(g.consonants_notice_shown))
        return "clicked_key or the notice flag out of range";
    if (g.category_index < 0 || g.category_index >= category_count)
        return "category out of range";
    int played = 0;
    for (int c = 0; c < category_count; c++)
        for (const std::string& text : g.played[c]) {
            if (!lists.hold(c, text))
                return "a played phrase is in none of the lists";
            played++;
        }
    // Only an upper limit, counted over all categories: at stage 3 up to three played phrases
    // pass, and fewer are no fault.
    if (played > g.stage)
        return "more phrases played than stages";
    // Between stages the phrase may be empty or be one from the lists, but the board and the keys
    // must be blank. The return skips the tests below, which compare a board in play with its
    // phrase.
    if (g.stage_prepared == 0) {
        if (!g.phrase.empty() && !lists.hold(g.category_index, g.phrase))
            return "the phrase is in none of the lists";
        for (int k = 1; k <= cell_count; k++)
            if (g.cell_kind[k] != 0)
                return "a board between stages that is not empty";
        for (int i = 1; i <= letter_count; i++)
            if (g.letter_used[i] != 0)
                return "a key used between stages";
        return nullptr;
    }
    if (!lists.hold(g.category_index, g.phrase))
        return "the phrase is in none of the lists";
    const std::vector<std::string>& this_category = g.played[g.category_index];
    if (std::find(this_category.begin(), this_category.end(), g.phrase) == this_category.end())
        return "the phrase on the board is not among those played";
    int hidden = 0;
    for (int k = 1; k <= cell_count; k++) {
        // Cells past the phrase's end get key 0, like spaces, so the next test demands that they
        // be empty too.
        const int key = k <= static_cast<int>(g.phrase.size()) ? key_of_code(g.phrase[k - 1]) : 0;
        if ((key == 0) != (g.cell_kind[k] == 0))
            return "the board does not match the phrase";
        // Kind 2 has to go with a used key and kind 1 with an unused one, so a letter is uncovered
        // in all its cells or in none. A used key whose letter is not in the phrase is not looked
        // at here.
        if (key != 0 && (g.cell_kind[k] == 2) != (g.letter_used[key] == 1))
            return "the used keys do not match the board";
        hidden += g.cell_kind[k] == 1;
    }
    // Kind 1 is a letter still hidden. A set-up stage needs at least one, or the players would
    // have nothing left to play for.
    if (hidden == 0)
        return "a stage with nothing left to uncover";
    return nullptr;
}

}  // namespace

// Returns null when the game is good, or else a short reason in a fixed string the caller need not
// free. The version is tested before the rest, so a text of another version is named as such and
// not as damaged.
const char* read_saved_game(const std::string& text, saved_game& game)
{
    line_reader in(text);
    // Everything is read into this copy, and the caller's game is written only after the last
    // check, so a refused text leaves it as it was.
    saved_game g;
    int version = 0;
    if (!read_line_numbers(in, saved_game_heading, &version, 1))
        return "not a saved game";
    if (version != saved_game_version)
        return "a saved game of another version";
    int money[4];
    int turn[4];
    if (!read_line_numbers(in, "stage", &g.stage, 1) ||
        !read_line_numbers(in, "stage_prepared", &g.stage_prepared, 1) ||
        !read_line_numbers(in, "player", &g.player, 1))
        return "damaged";
    for (int s = 1; s <= stage_count; s++) {
        // Four numbers: the stage, which must be the one expected so that a missing or swapped
        // line is noticed, and then the money of the three players.
        if (!read_line_numbers(in, "money", money, 4) || money[0] != s)
            return "damaged";
        for (int p = 0; p < player_count; p++)
            g.score[p][s] = money[p + 1];
    }
    std::string rest;
    if (!read_line_numbers(in, "wheel_angle", &g.wheel_angle, 1) ||
        !read_line_numbers(in, "prize", &g.prize, 1) || !read_line_numbers(in, "turn", turn, 4) ||
        !read_line_numbers(in, "consonants_left", &g.consonants_left, 1) ||
        !read_line_numbers(in, "clicked_key", &g.clicked_key, 1) ||
        !read_line_numbers(in, "consonants_notice_shown", &g.consonants_notice_shown, 1) ||
        !read_line_numbers(in, "category", &g.category_index, 1))
        return "damaged";
    g.letters_enabled = turn[0];
    g.wheel_locked = turn[1];
    g.consonant_picks = turn[2];
    g.solve_mode = turn[3];
    // The limit on the length matters later: a phrase longer than the board would have letters
    // that no cell shows and check_fields never compares.
    if (!in.take("phrase", rest) || !read_quoted(rest, g.phrase) ||
        g.phrase.size() > static_cast<size_t>(cell_count))
        return "damaged";
    if (!in.take("board", rest) || !read_digits(rest, g.cell_kind, cell_count, 2))
        return "damaged";
    if (!in.take("used", rest) || !read_digits(rest, g.letter_used, letter_count, 1))
        return "damaged";
    while (in.at("played")) {
        in.take("played", rest);
        int c = 0;
        std::string text_of_phrase;
        // Splits at the first space only, because the quoted phrase after the category's number
        // may hold spaces of its own.
        const size_t space = rest.find(' ');
        // The category is tested here and not left to check_fields, because it is used as an index
        // just below.
        if (space == std::string::npos || !read_numbers(rest.substr(0, space), &c, 1) || c < 0 ||
            c >= category_count || !read_quoted(rest.substr(space + 1), text_of_phrase))
            return "damaged";
        // Stops a category from growing past one phrase for each stage while reading; the tighter
        // limit over all categories together follows in check_fields.
        if (g.played[c].size() >= static_cast<size_t>(stage_count))
            return "more phrases played than stages";
        g.played[c].push_back(text_of_phrase);
    }
    // The closing line must also be the last one, so text after it is refused. The first test also
    // guards the second: when the lines have run out, lines[next] is not touched.
    if (in.next + 1 != in.lines.size() || in.lines[in.next] != "end")
        return "damaged or cut short";
    // Made only once the text has parsed, so a damaged one costs no reading of phrase files.
    phrase_lists lists;
    if (const char* fault = check_fields(g, lists))
        return fault;
    game = g;
    return nullptr;
}
