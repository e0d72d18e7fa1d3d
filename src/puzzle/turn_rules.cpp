// Letter choice and the turn rules: the spin's field, letter clicks, money and turn passing.
#include <allegro5/allegro_font.h>

#include <algorithm>
#include <cstring>

#include "puzzle/puzzle.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// What a vowel costs, and the amount below which none can be bought.

// Board cells that the phrase fills: one per character, never more than the board holds.
static int phrase_cells()
{
    return std::min(static_cast<int>(phrase.size()), cell_count);
}

// The next player in the order 0, 1, 2, 0.
static void advance_player()
{
    player = (player + 1) % player_count;
}

// The prompt line: a light text over a dark shadow one pixel below and two to the right.
static void prompt(const char* text)
{
    repaint_from_backdrop(40, 522, 450, 22);
    al_draw_text(font_medium, al_map_rgb(0, 88, 88), 265, 523, ALLEGRO_ALIGN_CENTRE, text);
    al_draw_text(font_medium, al_map_rgb(150, 200, 200), 263, 522, ALLEGRO_ALIGN_CENTRE, text);
}

// A turn message, centred a little right of the message strip's middle.
static void draw_message(const char* text, ALLEGRO_COLOR colour)
{
    al_draw_text(font_large, colour, 285, 412, ALLEGRO_ALIGN_CENTRE, text);
}

// STOP passes the turn; BANKRUT first takes this stage's money. Both hold the game
// (1 s and 2 s) on the wheel's last frame, presenting nothing. Returns 1 when the
// field ended the turn. Such a field ends the turn in the pass the wheel stops, so a
// later pass (solving among them) always finds an amount here.
static int apply_wheel_result()
{
    if (prize > 0)
        return 0;
    if (prize == -1) {
        score[player][stage] = 0;
        advance_player();
        platform_play_sample(snd_s1, 1.3f, 0.6f);
        platform_rest(1.0);
    } else {
        advance_player();
        platform_play_sample(snd_s2, 1.3f, 0.9f);
    }
    platform_rest(1.0);
    letters_enabled = 0;
    wheel_locked = 0;
    consonant_picks = 0;
    return 1;
}

// Counts the consonants still hidden; with none left, a consonant is no longer owed.
static void count_hidden_consonants()
{
    consonants_left = 0;
    int length = std::min(static_cast<int>(remaining_phrase.size()), cell_count);
    for (int i = 0; i < length; i++) {
        char c = remaining_phrase[i];
        if (c > ' ' && std::strchr(consonant_set, c) != nullptr)
            consonants_left++;
    }
    if (length == 0 || consonants_left == 0) {
        letters_enabled = 1;
        wheel_locked = 1;
        consonant_picks = 0;
    }
}

// The no-consonants notice (once per stage) and the prompt line; solve mode draws its own.
static void draw_notice_and_prompt()
{
    if (consonants_left == 0 && solve_mode == 0 && consonants_notice_shown == 0) {
        repaint_from_backdrop(50, 410, 450, 28);
        al_draw_text(font_large, al_map_rgb(200, 200, 40), 265, 412, ALLEGRO_ALIGN_CENTRE,
                     "Nie ma już spółgłosek");
        consonants_notice_shown = 1;
    }
    if (solve_mode != 0)
        return;
    if (consonant_picks == 0)
        prompt("Wybierz  spółgłoskę ");
    if (consonant_picks == 1)
        prompt("Kup samogłoskę // zakręć kołem // odgadnij hasło");
    // With no consonant hidden the player may buy a vowel at any balance or spin again.
    if (consonants_left == 0) {
        prompt("Kup samogłoskę  lub  odgadnij hasło");
        letters_enabled = 1;
        wheel_locked = 0;
        consonant_picks = 1;
    }
}

// Lights the key under the pointer when it may be chosen: any key while a consonant is
// owed (or while solving), only a vowel after a consonant was hit.
static void highlight_key(int k)
{
    if (consonant_picks == 0 || (consonant_picks == 1 && key_is_vowel(k)))
        al_draw_tinted_bitmap_region(sprite_sheet, al_map_rgba_f(0.2f, 0.2f, 0.2f, 0.0f), 225, 0,
                                     32, 38, key_x[k] - 1, key_y[k] - 1, 0);
}

// A refused letter: the turn passes, the key stays free for later in the stage.
static void lose_turn()
{
    platform_play_sample(snd_take1, 1.0f, 0.8f);
    repaint_from_backdrop(40, 522, 450, 22);
    // The strip may still hold a message if the pointer jumped here from the key that caused it.
    repaint_from_backdrop(150, 410, 230, 28);
    draw_message("Strata kolejki", al_map_rgb(200, 200, 40));
    end_turn();
}

// A click on free key k: the first rule that applies decides.
static void click_key(int k)
{
    clicked_key = k;
    wheel_locked = 0;
    int money = score[player][stage];
    if (key_is_vowel(k) && money < vowel_price && solve_mode == 0 && consonants_left > 0) {
        repaint_from_backdrop(150, 410, 230, 28);
        draw_message("Masz za mało kasy", al_map_rgb(200, 200, 40));
        // Nothing changes: a consonant is still owed, or the free choice goes on.
        letters_enabled = 1;
        if (consonant_picks == 0)
            wheel_locked = 1;
        return;
    }
    if (key_is_consonant(k) && solve_mode == 0)
        consonant_picks++;
    if (consonant_picks >= 2 && solve_mode == 0)
        lose_turn();
    else if (key_is_vowel(k) && consonant_picks == 0 && solve_mode == 0)
        lose_turn();
    else
        uncover_letter(k);
}

// Applies the field the wheel stopped on, then prompts for a letter and carries out a
// click on a free key. Runs on every main-loop pass while letters may be chosen.
void turn_rules_pass()
{
    al_set_target_bitmap(canvas);
    draw_prize();
    if (apply_wheel_result())
        return;
    for (int i = 1; i <= cell_count; i++)
        cell_fresh[i] = 0;
    count_hidden_consonants();
    al_set_target_bitmap(canvas);
    draw_notice_and_prompt();
    int k = hover_zone;
    if (k < 1 || k > letter_count || letter_used[k] == 1)
        return;
    highlight_key(k);
    // The button need not be released between clicks: a held button acts on the first
    // pass, and later passes find the key used or the turn over.
    if (button_down != 1)
        return;
    click_key(k);
}

// The current player's amount, rewritten on the scoreboard after each payment.
static void draw_amount()
{
    al_draw_bitmap_region(sprite_sheet, 770, 290, 104, 36, 200 + 163 * player, 303, 0);
    al_draw_textf(font_large, al_map_rgb(0, 0, 0), 298 + 163 * player, 309, ALLEGRO_ALIGN_RIGHT,
                  " %d", score[player][stage]);
}

// Turns every cell of letter L, paying as it goes; half a second per cell. Returns the
// number of cells turned.
static int turn_cells(int k, char letter, double& due)
{
    int matches = 0;
    for (int i = 1; i <= phrase_cells(); i++) {
        if (phrase[i - 1] != letter)
            continue;
        cell_kind[i] = 2;
        cell_letter[i] = k;
        cell_fresh[i] = i;
        matches++;
        platform_play_sample(snd_take, 1.0f, 1.0f);
        // A consonant pays per cell; a vowel costs once, however many cells it has.
        if (solve_mode == 0 && key_is_consonant(k))
            score[player][stage] += prize;
        if (solve_mode == 0 && key_is_vowel(k) && matches == 1)
            score[player][stage] -= vowel_price;
        al_set_target_bitmap(canvas);
        draw_amount();
        al_draw_bitmap_region(sprite_sheet, 104, 0, 50, 62, cell_x[i], cell_y[i], 0);
        present_frame();
        platform_rest_on_schedule(due, 0.5);
        remaining_phrase[i - 1] = '-';
    }
    return matches;
}

// A letter not in the phrase: the key stays used, nothing is paid, the turn passes.
static void miss_letter(double& due)
{
    platform_play_sample(snd_s2, 1.3f, 0.6f);
    al_set_target_bitmap(canvas);
    repaint_from_backdrop(150, 410, 230, 28);
    draw_message("Nie ma takiej litery", al_map_rgb(250, 50, 0));
    repaint_from_backdrop(40, 522, 450, 22);
    present_frame();
    platform_rest_on_schedule(due, 1.0);
    end_turn();
}

// The glyphs of the cells just turned appear one by one, a fifth of a second each.
static void show_fresh_glyphs(double& due)
{
    for (int i = 1; i <= cell_count; i++) {
        if (cell_fresh[i] == 0)
            continue;
        platform_play_sample(snd_s7, 1.0f, 1.5f);
        al_set_target_bitmap(canvas);
        al_draw_bitmap_region(sprite_sheet, (cell_letter[i] - 1) * 34, 500, 34, 48, cell_x[i] + 7,
                              cell_y[i] + 6, 0);
        present_frame();
        platform_rest_on_schedule(due, 0.2);
    }
}

// Letter cells still hidden. A character outside the letter code has no key and can
// never be uncovered, so it does not hold the stage back.
static int hidden_cells()
{
    int hidden = 0;
    for (int i = 1; i <= phrase_cells(); i++)
        if (cell_kind[i] == 1 && key_of_code(phrase[i - 1]) != 0)
            hidden++;
    return hidden;
}

// Carries out an accepted letter: 0.7 s per cell it holds, or 1 s when it is not there,
// on one schedule from the click on.
void uncover_letter(int k)
{
    double due = platform_clock();
    letter_used[k] = 1;
    if (turn_cells(k, key_alphabet[k - 1], due) == 0) {
        miss_letter(due);
        return;
    }
    show_fresh_glyphs(due);
    if (hidden_cells() > 0) {
        letters_enabled = 1;
        return;
    }
    // The last letter wins the stage for this player, who also begins the next one.
    stage_won_sequence();
    finish_stage();
}

// Nothing is presented: the turn's message stays until the pointer leaves its key.
void end_turn()
{
    letters_enabled = 0;
    wheel_locked = 0;
    consonant_picks = 0;
    solve_mode = 0;
    advance_player();
}
