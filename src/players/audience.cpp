// The audience: everyone in the room beyond the three seats, guessing the whole phrase
// on their phones. Guesses are judged here, against the board, and scored by how much
// of it was still hidden; the audience never acts on the table, and its pages learn
// nothing of the phrase but what the board shows, until they guessed it or the stage
// is over.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/letter_text.h"
#include "phones/phone_server.h"
#include "players/players.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// Everyone who ever joined in a run is remembered, by the mark their page keeps, so
// that a phone that sleeps and comes back keeps its points. Past this many, a new
// mark is turned away as a full audience is.
constexpr size_t members_max = 4 * audience_page_max;

// One of the audience, known by the mark its page keeps.
struct member {
    std::string mark;        // the page's own mark, 32 hex digits
    std::string name;        // its own name; empty: "Widz n"
    int number = 0;          // n of "Widz n": the order it joined in, from 1
    int page = 0;            // the page that holds it now; 0 when gone
    long points = 0;         // over the game
    int known_stage = 0;     // the stage whose phrase it guessed last
    int gained = 0;          // what that guess brought
    double next_guess = 0;   // clock reading before which a guess is not judged
    audience_view sent;      // the view it was sent last
    bool sent_any = false;   // whether any was
};

static std::vector<member> members;
static std::map<int, int> page_member;  // each audience page connected: its member
static int stage_seen;                  // the stage whose phrase is on the board now; 0 none
static std::string stage_words;         // that phrase as words
static int ended_stage;                 // the last stage that was won; 0 none
static std::string ended_words;         // its phrase
static int changes;                     // counts every change the pages' views may show
static std::string views_state;         // what the views were last worked out from

// ---- Judging a guess ----

// The letter without its mark: Ą is A, Ż and Ź are Z. A marked letter's code byte is
// lower case and follows its plain letter's.
static int plain_key(int k)
{
    while (k > 1 && key_alphabet[k - 1] >= 'a' && key_alphabet[k - 1] <= 'z')
        k--;
    return k;
}

// The letters of a typed guess as keys, -1 for a letter the alphabet has not (q, é):
// such a guess can never be right. Whatever is no letter at all is left out.
static std::vector<int> guess_keys(const std::string& guess)
{
    std::vector<int> keys;
    for (size_t at = 0; at < guess.size();) {
        const int c = next_code_point(guess, at);
        const int k = key_of_code_point(c);
        const bool latin_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= 0xc0 && c <= 0x24f && c != 0xd7 && c != 0xf7);
        if (k > 0)
            keys.push_back(k);
        else if (latin_letter || c < 0)
            keys.push_back(-1);
    }
    return keys;
}

bool guess_matches(const std::string& guess, const std::string& board_phrase)
{
    std::vector<int> wanted;
    for (char c : board_phrase)
        if (key_of_code(c) > 0)
            wanted.push_back(key_of_code(c));
    const std::vector<int> typed = guess_keys(guess);
    if (typed.size() != wanted.size() || wanted.empty())
        return false;
    for (size_t i = 0; i < typed.size(); i++)
        if (typed[i] != wanted[i] && typed[i] != plain_key(wanted[i]))
            return false;
    return true;
}

std::string phrase_words(const std::string& board_phrase)
{
    std::string words;
    bool gap = false;
    for (size_t i = 0; i < board_phrase.size(); i++) {
        // A row ends a word as a space does.
        const bool row_start = i == (size_t)board_row_start(1) || i == (size_t)board_row_start(2) ||
                               i == (size_t)board_row_start(3);
        const int k = key_of_code(board_phrase[i]);
        if (k == 0 || row_start)
            gap = true;
        if (k == 0)
            continue;
        if (gap && !words.empty())
            words += ' ';
        gap = false;
        words += letter_names[k];
    }
    return words;
}

// ---- The stage as the audience sees it ----

// Tiles still hidden on the board: what a right guess scores now.
static int hidden_tiles()
{
    int hidden = 0;
    for (int k = 1; k <= cell_count; k++)
        hidden += cell_kind[k] == 1;
    return hidden;
}

// A stage is being played and something of its phrase is still hidden.
static bool stage_open()
{
    return stage <= stage_count && stage_prepared == 1 && !phrase.empty() && hidden_tiles() > 0;
}

// Follows the stages: a stage that is no longer on the board was won, and its phrase
// may be shown to all; a game that starts again starts the audience's points again.
static void follow_stages()
{
    const bool on_board = stage <= stage_count && stage_prepared == 1 && !phrase.empty();
    if (stage_seen > 0 && (!on_board || stage != stage_seen)) {
        ended_stage = stage_seen;
        ended_words = stage_words;
        stage_seen = 0;
        changes++;
    }
    if (on_board && stage_seen == 0) {
        if (stage <= ended_stage) {
            for (member& m : members)
                m.points = m.known_stage = m.gained = 0;
            ended_stage = 0;
            ended_words.clear();
        }
        stage_seen = stage;
        stage_words = phrase_words(phrase);
        changes++;
    }
}

// ---- The members ----

static std::string member_name(const member& m)
{
    return m.name.empty() ? "Widz " + std::to_string(m.number) : m.name;
}

// Highest points first; among equal points, who joined first.
static bool ranks_before(const member& a, const member& b)
{
    return a.points != b.points ? a.points > b.points : a.number < b.number;
}

// The member that the page holds, or nullptr.
static member* member_of_page(int page)
{
    auto found = page_member.find(page);
    return found == page_member.end() ? nullptr : &members[found->second];
}

// A page joins with its mark: as the member it was, or as a new one while there is room.
static void join(const phone_action& action)
{
    auto same = std::find_if(members.begin(), members.end(), [&](const member& m) { return m.mark == action.text; });
    if (same == members.end()) {
        if (members.size() >= members_max) {
            phone_server_answer_audience(action.page, audience_answer::full, 0);
            return;
        }
        member m;
        m.mark = action.text;
        m.number = (int)members.size() + 1;
        members.push_back(m);
        same = members.end() - 1;
    }
    if (!action.name.empty())
        same->name = action.name;
    same->page = action.page;
    same->sent_any = false;
    page_member[action.page] = (int)(same - members.begin());
}

// Judges a guess and answers the page: right or wrong, and nothing else.
static void judge(member& m, const std::string& guess)
{
    const double now = platform_clock();
    if (!stage_open() || m.known_stage == stage || now < m.next_guess) {
        phone_server_answer_audience(m.page, audience_answer::not_now, 0);
        return;
    }
    if (!guess_matches(guess, phrase)) {
        m.next_guess = now + audience_guess_pause;
        phone_server_answer_audience(m.page, audience_answer::wrong, 0);
        return;
    }
    m.known_stage = stage;
    m.gained = hidden_tiles();
    m.points += m.gained;
    phone_server_answer_audience(m.page, audience_answer::right, m.gained);
}

// What an audience page asked for, taken in; the figures and the views follow at once, so
// that the big screen's counter changes even while the table rests.
static void take_in(const phone_action& action)
{
    if (action.kind == phone_kind::join) {
        join(action);
        return;
    }
    member* m = member_of_page(action.page);
    if (!m)
        return;
    if (action.kind == phone_kind::name) {
        m->name = action.name;
    } else if (action.kind == phone_kind::guess) {
        judge(*m, action.text);
    } else if (action.kind == phone_kind::leave) {
        if (m->page == action.page)
            m->page = 0;
        page_member.erase(action.page);
    }
}

void take_audience_action(const phone_action& action)
{
    follow_stages();
    changes++;
    take_in(action);
    update_audience();
}

// ---- What the big screen and the pages show ----

// The counter line's figures and the best five, in the game state.
static void count_audience()
{
    audience_members = (int)members.size();
    audience_pages = (int)page_member.size();
    audience_knowing = 0;
    for (const member& m : members)
        audience_knowing += stage_seen > 0 && m.known_stage == stage_seen;
    std::vector<const member*> ranked;
    for (const member& m : members)
        ranked.push_back(&m);
    std::sort(ranked.begin(), ranked.end(), [](const member* a, const member* b) { return ranks_before(*a, *b); });
    for (int i = 0; i < audience_best_count; i++) {
        audience_best_names[i] = i < (int)ranked.size() ? member_name(*ranked[i]) : "";
        audience_best_points[i] = i < (int)ranked.size() ? ranked[i]->points : 0;
    }
}

// What member m's page shows of its own now: the phrase only once it guessed it, or
// once its stage is over.
static audience_view view_of(const member& m)
{
    audience_view view;
    view.name = member_name(m);
    view.points = m.points;
    view.known = stage_seen > 0 && m.known_stage == stage_seen;
    if (view.known) {
        view.phrase = stage_words;
        view.phrase_stage = stage_seen;
    } else if (ended_stage > 0) {
        view.phrase = ended_words;
        view.phrase_stage = ended_stage;
    }
    if (view.phrase_stage > 0 && m.known_stage == view.phrase_stage)
        view.gained = m.gained;
    if (stage > stage_count) {
        view.place = 1;
        for (const member& other : members)
            view.place += ranks_before(other, m);
        view.of = (int)members.size();
    }
    return view;
}

static bool same_view(const audience_view& a, const audience_view& b)
{
    return a.name == b.name && a.points == b.points && a.known == b.known && a.gained == b.gained &&
           a.phrase == b.phrase && a.phrase_stage == b.phrase_stage && a.place == b.place && a.of == b.of;
}

void update_audience()
{
    follow_stages();
    // Only a change of the audience or of the stage changes a view; a pass of the table
    // alone does not.
    const std::string state = std::to_string(changes) + " " + std::to_string(stage > stage_count);
    if (state == views_state)
        return;
    views_state = state;
    count_audience();
    for (member& m : members) {
        if (m.page == 0)
            continue;
        const audience_view view = view_of(m);
        if (!m.sent_any || !same_view(view, m.sent)) {
            m.sent = view;
            m.sent_any = true;
            phone_server_tell_audience(m.page, view);
        }
    }
}

void take_audience_actions()
{
    phone_action action;
    while (phone_server_take_audience(&action))
        take_audience_action(action);
}

void seat_audience()
{
    between_frames = take_audience_actions;
    members.clear();
    page_member.clear();
    changes = 0;
    views_state.clear();
    stage_seen = ended_stage = 0;
    stage_words.clear();
    ended_words.clear();
}
