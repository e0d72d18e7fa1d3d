// A simple player of whole games on the bench, shared by the tests that play them.
#pragma once

#include <algorithm>

#include "bench.h"
#include "shell/state.h"

// The centre of letter key k, of the solve button, and a point on the wheel's disc.
inline void point_at_key(tape_step& step, int k)
{
    step.x = key_x[k] + 14;
    step.y = key_y[k] + 17;
}

// A hidden letter of the phrase: a consonant when one is owed, any letter when solving.
inline int hidden_key(bool consonant)
{
    for (char c : remaining_phrase) {
        int k = key_of_code(c);
        if (k != 0 && letter_used[k] == 0 && (!consonant || key_is_consonant(k)))
            return k;
    }
    return 0;
}

// Plays like a quick, well-informed contestant: a short spin, one consonant that is in
// the phrase, then the solve button and the rest of the letters. Every click is held for
// two polls, since a zone and its button are read one poll late, then let go.
struct contestant {
    int presses = 0;                                // polls the button has been held so far
    int stages_seen = 0;                            // results screens reached
    int new_games = 0;                              // Enter presses that started a new game
    int results[player_count][stage_count + 1] = {};  // the money as the results screen showed it
    ALLEGRO_SAMPLE* fanfare = nullptr;              // the won-stage sample, while it is loaded

    bool decide(tape_step& step)
    {
        step.keys.clear();
        step.buttons = 0;
        fanfare = snd_s5;
        if (stage == 6) {
            if (!stages_seen)
                std::copy(&score[0][0], &score[0][0] + sizeof score / sizeof(int), &results[0][0]);
            stages_seen = 1;
            step.keys = {ALLEGRO_KEY_ENTER};
            return true;
        }
        if (stages_seen && stage_prepared) {
            new_games = 1;
            step.keys = {ALLEGRO_KEY_ESCAPE};
            return true;
        }
        if (letters_enabled == 0 && wheel_locked == 0) {
            step.x = 702, step.y = 470;  // on the wheel
        } else if (solve_mode == 1 || consonant_picks == 1 || consonants_left == 0) {
            if (solve_mode == 0)
                step.x = 450, step.y = 583;  // "Odgaduję hasło"
            else
                point_at_key(step, hidden_key(false));
        } else {
            point_at_key(step, hidden_key(true));
        }
        // Press for two polls, release for one: a spin then charges a single tick.
        presses = (presses + 1) % 3;
        step.buttons = presses == 0 ? 0 : 1;
        return true;
    }
};
