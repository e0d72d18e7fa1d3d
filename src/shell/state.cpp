// The game state's definitions, the board layout and the per-stage reset.
#include "shell/state.h"

#include <cstring>
#include <type_traits>

ALLEGRO_DISPLAY* display;
ALLEGRO_BITMAP* canvas;
ALLEGRO_BITMAP* spare_canvas;
ALLEGRO_BITMAP* sprite_sheet;
ALLEGRO_BITMAP* wheel_image;
ALLEGRO_BITMAP* table_image;
ALLEGRO_BITMAP* backdrop;
ALLEGRO_FONT* font_small;
ALLEGRO_FONT* font_medium;
ALLEGRO_FONT* font_large;
ALLEGRO_SAMPLE* snd_s0;
ALLEGRO_SAMPLE* snd_take;
ALLEGRO_SAMPLE* snd_s2;
ALLEGRO_SAMPLE* snd_s7;
ALLEGRO_SAMPLE* snd_s5;
ALLEGRO_SAMPLE* snd_s1;
ALLEGRO_SAMPLE* snd_take1;
int wheel_width;
int wheel_height;
int fullscreen_switch;
std::string media_dir;

ALLEGRO_KEYBOARD_STATE keyboard_state;
ALLEGRO_MOUSE_STATE mouse_state;
int pointer_x;
int pointer_y;
int button_down;
int hover_zone;

int cell_x[cell_count + 1];
int cell_y[cell_count + 1];
int key_x[letter_count + 1];
int key_y[letter_count + 1];

int cell_kind[cell_count + 1];
int cell_letter[cell_count + 1];
int cell_fresh[cell_count + 1];
int letter_used[letter_count + 1];

std::string category_names[9];
int category_index;
std::string phrase;
std::string remaining_phrase;

std::string phrase_list_path;
std::vector<std::string> own_phrases[category_count];
int category_phrase_count[category_count];
std::vector<std::string> played_phrases[category_count];

int keep_played;
int forget_played;
std::string played_file_path;
std::vector<std::string> remembered_phrases[category_count];
std::string other_lists_played;

int computer_seat[player_count];
int computer_latwy[player_count];

int phones_on;
std::string listen_address;
int listen_port;
std::string seat_names[player_count];

int audience_members;
int audience_pages;
int audience_knowing;
std::string audience_best_names[audience_best_count];
long audience_best_points[audience_best_count];

int stage = 1;
int stage_prepared;
int player;
int score[player_count][stage_count + 1];

int wheel_angle;
int prize;
int wheel_hover;

int letters_enabled;
int wheel_locked;
int consonant_picks;
int solve_mode;
int consonants_left;
int clicked_key;
int consonants_notice_shown;

std::string quiet_pass_state;
int quiet_passes;
std::string kept_canvas;
int canvas_settled;
int frames_presented;
int draw_every_pass;

int keep_game;
int start_new_game_only;
std::string kept_game_text;
int kept_game_writes;

// The board is 4 rows of 13 places on a 52 x 64 pitch from (62, 40); the four corner
// places are not cells, so the rows hold 11, 13, 13 and 11 cells.
void init_layout()
{
    int k = 1;
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 13; column++) {
            bool corner = (row == 0 || row == 3) && (column == 0 || column == 12);
            if (corner)
                continue;
            cell_x[k] = 62 + 52 * column;
            cell_y[k] = 40 + 64 * row;
            k++;
        }
    }
    // Two rows of 16 keys, 28 x 34 each, touching, from (40, 450).
    for (int i = 1; i <= letter_count; i++) {
        key_x[i] = 40 + 28 * ((i - 1) % 16);
        key_y[i] = 450 + 34 * ((i - 1) / 16);
    }
}

// Leaves score, player, stage, the phrase and the wheel as they are: the winner of a
// stage starts the next one and keeps the stage's money in the table.
void reset_stage_state()
{
    for (int k = 1; k <= cell_count; k++) {
        cell_kind[k] = 0;
        cell_letter[k] = 0;
        cell_fresh[k] = 0;
    }
    for (int i = 1; i <= letter_count; i++)
        letter_used[i] = 0;
    letters_enabled = 0;
    wheel_locked = 0;
    consonant_picks = 0;
    solve_mode = 0;
    // The no-consonants notice is shown once per stage.
    consonants_notice_shown = 0;
}

// Media handles are only forgotten here, never released: shut_down releases them.
void reset_game_state()
{
    display = nullptr;
    canvas = spare_canvas = nullptr;
    sprite_sheet = wheel_image = table_image = backdrop = nullptr;
    font_small = font_medium = font_large = nullptr;
    snd_s0 = snd_take = snd_s2 = snd_s7 = snd_s5 = snd_s1 = snd_take1 = nullptr;
    wheel_width = wheel_height = 0;
    fullscreen_switch = 0;
    media_dir.clear();

    std::memset(&keyboard_state, 0, sizeof keyboard_state);
    std::memset(&mouse_state, 0, sizeof mouse_state);
    pointer_x = pointer_y = button_down = hover_zone = 0;

    for (int k = 0; k <= cell_count; k++)
        cell_x[k] = cell_y[k] = cell_kind[k] = cell_letter[k] = cell_fresh[k] = 0;
    for (int i = 0; i <= letter_count; i++)
        key_x[i] = key_y[i] = letter_used[i] = 0;

    for (std::string& name : category_names)
        name.clear();
    category_index = 0;
    phrase.clear();
    remaining_phrase.clear();

    phrase_list_path.clear();
    for (int c = 0; c < category_count; c++) {
        own_phrases[c].clear();
        category_phrase_count[c] = 0;
        played_phrases[c].clear();
        remembered_phrases[c].clear();
    }
    keep_played = forget_played = 0;
    played_file_path.clear();
    other_lists_played.clear();

    std::memset(computer_seat, 0, sizeof computer_seat);
    std::memset(computer_latwy, 0, sizeof computer_latwy);
    phones_on = listen_port = 0;
    listen_address.clear();
    for (std::string& name : seat_names)
        name.clear();

    audience_members = audience_pages = audience_knowing = 0;
    for (int i = 0; i < audience_best_count; i++) {
        audience_best_names[i].clear();
        audience_best_points[i] = 0;
    }

    stage = 1;
    stage_prepared = 0;
    player = 0;
    std::memset(score, 0, sizeof score);

    wheel_angle = prize = wheel_hover = 0;
    letters_enabled = wheel_locked = consonant_picks = solve_mode = 0;
    consonants_left = clicked_key = consonants_notice_shown = 0;

    quiet_pass_state.clear();
    kept_canvas.clear();
    quiet_passes = canvas_settled = frames_presented = draw_every_pass = 0;

    keep_game = start_new_game_only = kept_game_writes = 0;
    kept_game_text.clear();
}

// Appends the bytes of a variable without padding: a number, a handle or an array of them.
template <typename T>
static void keep_one(std::string& copy, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain bytes can be kept as they are");
    copy.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A string is kept with its length, so that two different lists of strings never match.
static void keep_one(std::string& copy, const std::string& text)
{
    keep_one(copy, text.size());
    copy += text;
}

template <size_t count>
static void keep_one(std::string& copy, const std::string (&texts)[count])
{
    for (const std::string& text : texts)
        keep_one(copy, text);
}

// Lists of phrases are kept by their lengths: a player's own list is read once before
// the game starts, and the phrases played in a game only ever grow until a new game
// empties them, so a length tells every change without copying a long list each pass.
template <size_t count>
static void keep_one(std::string& copy, const std::vector<std::string> (&lists)[count])
{
    for (const std::vector<std::string>& list : lists)
        keep_one(copy, list.size());
}

// The input snapshots are kept field by field, so that padding never counts.
static void keep_one(std::string& copy, const ALLEGRO_MOUSE_STATE& mouse)
{
    keep_one(copy, mouse.x);
    keep_one(copy, mouse.y);
    keep_one(copy, mouse.z);
    keep_one(copy, mouse.w);
    keep_one(copy, mouse.more_axes);
    keep_one(copy, mouse.buttons);
    keep_one(copy, mouse.pressure);
    keep_one(copy, mouse.display);
}

static void keep_one(std::string& copy, const ALLEGRO_KEYBOARD_STATE& keyboard)
{
    keep_one(copy, keyboard.display);
    keep_one(copy, keyboard.__key_down__internal__);
}

// Appends each of the variables in turn.
template <typename... T>
static void keep(std::string& copy, const T&... values)
{
    (keep_one(copy, values), ...);
}

// About two kilobytes, copied and compared once a pass. Handles are kept as addresses: a
// new display or a reloaded picture counts as a change.
void copy_game_state(std::string& copy)
{
    copy.clear();
    keep(copy, display, canvas, spare_canvas, sprite_sheet, wheel_image, table_image, backdrop,
         font_small, font_medium, font_large, snd_s0, snd_take, snd_s2, snd_s7, snd_s5, snd_s1,
         snd_take1, wheel_width, wheel_height, fullscreen_switch, media_dir);
    keep(copy, keyboard_state, mouse_state, pointer_x, pointer_y, button_down, hover_zone);
    keep(copy, cell_x, cell_y, key_x, key_y);
    keep(copy, cell_kind, cell_letter, cell_fresh, letter_used);
    keep(copy, category_names, category_index, phrase, remaining_phrase);
    keep(copy, phrase_list_path, own_phrases, category_phrase_count, played_phrases);
    keep(copy, keep_played, forget_played, played_file_path, remembered_phrases,
         other_lists_played);
    keep(copy, computer_seat, computer_latwy);
    keep(copy, phones_on, listen_address, listen_port, seat_names);
    keep(copy, audience_members, audience_pages, audience_knowing, audience_best_names,
         audience_best_points);
    keep(copy, stage, stage_prepared, player, score);
    keep(copy, wheel_angle, prize, wheel_hover);
    keep(copy, letters_enabled, wheel_locked, consonant_picks, solve_mode, consonants_left,
         clicked_key, consonants_notice_shown);
}
