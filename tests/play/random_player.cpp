// A random player for whole games on the bench: anything a family could do with the
// mouse and the keyboard, except leaving the game.
#include <cmath>

#include "play.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace {

// The wheel's disc: its centre on the table and a radius a little past its rim.
constexpr int wheel_x = 702, wheel_y = 512, wheel_reach = 165;

// Other keys held now and then: Space holds the mouse on the wheel for a player at the
// keyboard; the rest mean nothing to the game.
const int other_keys[] = {ALLEGRO_KEY_SPACE, ALLEGRO_KEY_A, ALLEGRO_KEY_Z,        ALLEGRO_KEY_F1,
                          ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_TAB, ALLEGRO_KEY_PAD_ENTER, ALLEGRO_KEY_F12};

// Characters typed now and then besides letters: Enter (the solve button), a blank,
// a digit, letters outside the Polish alphabet, a euro sign and the largest code point.
const int other_characters[] = {'\r', ' ', '3', 'q', 'X', 0xe9, 0x20ac, 0x10ffff};

// The four bottom buttons' areas: left, top, right, bottom, all inclusive.
const int button_areas[4][4] = {
    {33, 571, 141, 595}, {151, 571, 259, 595}, {269, 571, 377, 595}, {387, 571, 525, 595}};

// A letter key whose letter the board still hides, of the class asked for (1
// consonants, 2 vowels, 0 any), picked by choice; 0 when there is none.
int hidden_letter_key(int choice, int wanted)
{
    int keys[cell_count];
    int count = 0;
    for (int k = 1; k <= cell_count; k++) {
        const int key = cell_kind[k] == 1 ? key_of_code(phrase[k - 1]) : 0;
        if (key != 0 && (wanted == 0 || (wanted == 1) == (key_is_consonant(key) == 1)))
            keys[count++] = key;
    }
    return count == 0 ? 0 : keys[choice % count];
}

}  // namespace

random_player::random_player(unsigned seed) : rng(seed)
{
    // A third of the games press F11 once, some time in their first two virtual minutes.
    if (fraction() < 0.33)
        fullscreen_at = fraction() * 120;
}

int random_player::number(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

double random_player::fraction()
{
    return std::uniform_real_distribution<double>(0, 1)(rng);
}

// A point on the wheel's disc.
void random_player::aim_at_wheel()
{
    const double angle = fraction() * 2 * M_PI, reach = wheel_reach * std::sqrt(fraction());
    held.x = wheel_x + static_cast<int>(reach * std::cos(angle));
    held.y = wheel_y + static_cast<int>(reach * std::sin(angle));
}

// A point on letter key k, or on any key when k is 0.
void random_player::aim_at_key(int k)
{
    if (k == 0)
        k = number(1, letter_count);
    held.x = key_x[k] + number(1, 28);
    held.y = key_y[k] + number(1, 34);
}

// A point on bottom button b (0..3, "WYJŚCIE" to "Odgaduję hasło").
void random_player::aim_at_button(int b)
{
    const int* area = button_areas[b];
    held.x = number(area[0], area[2]);
    held.y = number(area[1], area[3]);
}

// What a player who reads the turn would aim at: the wheel to spin, a hidden consonant
// when one is owed, then a vowel, the wheel again or the solve button, and while
// solving a hidden letter. The games then end within virtual minutes.
void random_player::aim_at_turn()
{
    const int choice = number(0, cell_count);
    if (letters_enabled == 0)
        aim_at_wheel();
    else if (solve_mode == 1)
        aim_at_key(hidden_letter_key(choice, 0));
    else if (wheel_locked == 1)
        aim_at_key(hidden_letter_key(choice, 1));
    else if (number(0, 2) == 0)
        aim_at_wheel();
    else if (number(0, 1) == 0)
        aim_at_button(3);
    else
        aim_at_key(hidden_letter_key(choice, 2));
}

// Nearly half the time what the turn asks for; otherwise the wheel, any key, any button,
// or anywhere at all, a little off the table too.
void random_player::choose_position()
{
    const double where = fraction();
    if (where < 0.45) {
        aim_at_turn();
    } else if (where < 0.6) {
        aim_at_wheel();
    } else if (where < 0.75) {
        aim_at_key(0);
    } else if (where < 0.85) {
        aim_at_button(number(0, 3));
    } else {
        held.x = number(-40, 839);
        held.y = number(-40, 639);
    }
}

// F11 once at its moment; Enter now and then, and often on the results screen; another
// key sometimes. Never Escape.
void random_player::choose_keys(double now)
{
    held.keys.clear();
    if (fullscreen_at >= 0 && now >= fullscreen_at) {
        held.keys.push_back(ALLEGRO_KEY_F11);
        fullscreen_at = -1;
    }
    if (fraction() < (stage == stage_count + 1 ? 0.2 : 0.02))
        held.keys.push_back(ALLEGRO_KEY_ENTER);
    if (fraction() < 0.05)
        held.keys.push_back(other_keys[number(0, 7)]);
}

// Now and then one to three characters typed as the state begins: mostly letters, in
// either case and often one the board still hides, sometimes anything else.
void random_player::choose_typing()
{
    held.typed.clear();
    if (fraction() >= 0.08)
        return;
    for (int n = number(1, 3); n > 0; n--) {
        const int k = number(0, 1) ? hidden_letter_key(number(0, cell_count), 0)
                                   : number(1, letter_count);
        if (k == 0 || number(0, 3) == 0) {
            held.typed.push_back(other_characters[number(0, 7)]);
            continue;
        }
        ALLEGRO_USTR_INFO letter;
        held.typed.push_back(al_ustr_get(
            al_ref_cstr(&letter, number(0, 1) ? letter_names[k] : letter_names_lower[k]), 0));
    }
}

// A new state of the mouse and keyboard and for how many input reads to hold it:
// mostly one or two, often up to eight, sometimes enough to charge the wheel fully.
// Reads rather than seconds: a read is a pass of the main loop (a millisecond), a tick
// of the wheel's charge (30 ms) or a turn of a panel's wait (a microsecond), so a hold
// counted in reads means as much in each, and a game spends no long stretches of passes
// in which nothing changes.
void random_player::choose(double now)
{
    choose_position();
    const double press = fraction();
    held.buttons = press < 0.35 ? 0 : press < 0.9 ? 1 : number(2, 7);
    // The primary button alone on "WYJŚCIE" would end the game.
    if (held.buttons == 1 && hit_zone(held.x, held.y) == zone_exit)
        held.buttons = number(0, 1) ? 0 : 3;
    choose_keys(now);
    choose_typing();
    const double span = fraction();
    reads_left = span < 0.65 ? number(1, 2) : span < 0.95 ? number(3, 8) : number(9, 45);
}

bool random_player::decide(tape_step& step)
{
    const double now = bench_now();
    // A new game has begun when the stage falls back; the run ends once it is set up.
    if (stage < highest_stage && stage_prepared == 1)
        finished = true;
    if (stage > highest_stage)
        highest_stage = stage;
    if (finished)
        return false;
    if (reads_left-- <= 0)
        choose(now);
    step = held;
    held.typed.clear();  // typed once, as the state begins
    return true;
}
