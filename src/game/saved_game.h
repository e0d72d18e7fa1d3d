// The game in progress as a text file in the state folder, and back.
//
// The file holds what a stage needs to go on exactly where a main-loop pass left it: the
// stage and whether it is set up, the board (the phrase, which cells are uncovered, the
// used keys), every player's money for every stage, whose turn it is and the turn's
// state, the wheel's angle and last field, and the phrases this game has played. One
// line a field, in a fixed order, under a first line naming the format's version and
// over a last line "end", so that a file cut short anywhere is refused. The phrase is
// written as the board lays it out, in the letter code, and must be one of the lists
// the game plays from now. Nothing read is used before every field has been checked
// against what the game state allows.
#pragma once

#include <string>
#include <vector>

#include "shell/state.h"

// The first line of the file; another version's file is refused.
constexpr const char* saved_game_heading = "trebulon-saved-game";
constexpr int saved_game_version = 1;

// The file's name in the state folder.
constexpr const char* saved_game_file_name = "game-in-progress.txt";

// The game in progress: the part of the game state that the file keeps. What the game
// works out from it (the glyphs on the board, the letters still hidden) is not kept.
struct saved_game {
    int stage = 1;
    int stage_prepared = 0;
    int player = 0;
    int score[player_count][stage_count + 1] = {};
    int wheel_angle = 0;
    int prize = 0;
    int letters_enabled = 0;
    int wheel_locked = 0;
    int consonant_picks = 0;
    int solve_mode = 0;
    int consonants_left = 0;
    int clicked_key = 0;
    int consonants_notice_shown = 0;
    int category_index = 0;
    std::string phrase;
    int cell_kind[cell_count + 1] = {};
    int letter_used[letter_count + 1] = {};
    std::vector<std::string> played[category_count];
};

// The game in progress as the game state holds it now.
saved_game take_saved_game();

// Puts a game into the game state, with what the game works out from it: the glyphs of
// the uncovered cells, the letters still hidden, the category labels.
void restore_saved_game(const saved_game& game);

// The file's text.
std::string saved_game_text(const saved_game& game);

// Reads a file's text into game and checks every field: null when the game can be
// played on, else why the file is refused (game is then left as it was).
const char* read_saved_game(const std::string& text, saved_game& game);
