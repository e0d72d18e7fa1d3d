// The game state's definitions, the board layout and the per-stage reset.
#include "shell/state.h"

#include <cstring>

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
    }

    stage = 1;
    stage_prepared = 0;
    player = 0;
    std::memset(score, 0, sizeof score);

    wheel_angle = prize = wheel_hover = 0;
    letters_enabled = wheel_locked = consonant_picks = solve_mode = 0;
    consonants_left = clicked_key = consonants_notice_shown = 0;
}
