// The game state: every variable of the running game, in one list.
//
// The whole game is plain operations over these globals, on one thread. They are
// defined in state.cpp; at program load every number is 0, every handle null and every
// string empty, except stage, which starts at 1. Arrays over board cells are used at
// 1..48, over letter keys at 1..32 and over stages at 1..5; index 0 is never used.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <string>
#include <vector>

#include "base/phrase_format.h"
#include "base/letters.h"

constexpr int cell_count = board_cell_count;  // board cells, laid out as the phrase files lay them
constexpr int stage_count = 5;                // stages of one game
constexpr int player_count = 3;               // players, 0..2, shown as 1..3

// ---- Media and output (made by start_up, released by shut_down) ----

extern ALLEGRO_DISPLAY* display;       // the 800x600 window, or the full screen after F11
extern ALLEGRO_BITMAP* canvas;         // 800x600 off-screen picture composed and presented each pass
extern ALLEGRO_BITMAP* spare_canvas;   // 800x600 copy of the canvas kept while a text panel is up
extern ALLEGRO_BITMAP* sprite_sheet;   // zdbA40.png, magenta keyed: tiles, glyphs, keys, plates
extern ALLEGRO_BITMAP* wheel_image;    // kolo6.png, magenta keyed: the prize wheel
extern ALLEGRO_BITMAP* table_image;    // kp.png, black keyed: the wheel's overlay and hit mask
extern ALLEGRO_BITMAP* backdrop;       // t45.jpg, with the table furniture composed onto it
extern ALLEGRO_FONT* font_small;       // verdanab.ttf at 12
extern ALLEGRO_FONT* font_medium;      // verdanab.ttf at 14
extern ALLEGRO_FONT* font_large;       // verdanab.ttf at 18
extern ALLEGRO_SAMPLE* snd_s0;         // the flapper's click, and the knock when the wheel stops
extern ALLEGRO_SAMPLE* snd_take;       // a tile turning over
extern ALLEGRO_SAMPLE* snd_s2;         // the buzzer: STOP, or a letter that is not there
extern ALLEGRO_SAMPLE* snd_s7;         // the chime of a letter appearing
extern ALLEGRO_SAMPLE* snd_s5;         // the fanfare of a won stage
extern ALLEGRO_SAMPLE* snd_s1;         // BANKRUT
extern ALLEGRO_SAMPLE* snd_take1;      // a lost turn
extern int wheel_width;                // width of wheel_image in pixels, read at each start-up
extern int wheel_height;               // height of wheel_image in pixels, read at each start-up
extern int fullscreen_switch;          // 0 windowed; 1 once F11 has switched to full screen
extern std::string media_dir;          // folder of the media, with a trailing slash; found at start-up

// ---- Input (written by poll_input) ----

extern ALLEGRO_KEYBOARD_STATE keyboard_state;  // latest keyboard snapshot
extern ALLEGRO_MOUSE_STATE mouse_state;        // latest mouse snapshot, in canvas pixels
extern int pointer_x;                          // pointer x of the snapshot before the latest
extern int pointer_y;                          // pointer y of the snapshot before the latest
extern int button_down;                        // button bits of the snapshot before the latest; 1 = primary alone
extern int hover_zone;                         // hit zone under (pointer_x, pointer_y): 0, 1..32, 50..54

// ---- Layout (written once by init_layout) ----

extern int cell_x[cell_count + 1];     // top-left x of board cell k
extern int cell_y[cell_count + 1];     // top-left y of board cell k
extern int key_x[letter_count + 1];    // top-left x of letter key i
extern int key_y[letter_count + 1];    // top-left y of letter key i

// ---- Board and letter panel ----

extern int cell_kind[cell_count + 1];      // 0 no letter, 1 hidden letter, 2 uncovered; also the tile's sheet column
extern int cell_letter[cell_count + 1];    // letter key shown on an uncovered cell; 0 none
extern int cell_fresh[cell_count + 1];     // non-zero for cells uncovered by the letter being carried out
extern int letter_used[letter_count + 1];  // 1 once key i was chosen in this stage

// ---- Puzzle ----

extern std::string category_names[9];  // labels of categories 0..7, set at each phrase load; 8 stays empty
extern int category_index;             // category of this stage's phrase, 0..7
extern std::string phrase;             // this stage's phrase in the letter code; byte k - 1 is cell k; at most 48
extern std::string remaining_phrase;   // phrase with every uncovered letter replaced: the letters still hidden

// ---- Phrases to draw from (checked at start-up, before anything is shown) ----

extern std::string phrase_list_path;                            // --phrases FILE; empty: the shipped phrase files
extern std::vector<std::string> own_phrases[category_count];    // FILE's phrases laid out for the board, by category
extern int category_phrase_count[category_count];               // different phrases each shipped file gives, counted up to 16; 0 unchecked
extern std::vector<std::string> played_phrases[category_count]; // phrases drawn in this game so far, by category

// ---- Phrases played in earlier games, kept in the state folder (the game's entry turns it on) ----

extern int keep_played;                                           // 1 when the played phrases are remembered across games; 0 on the test bench
extern int forget_played;                                         // 1 with --forget: the list's memory starts empty
extern std::string played_file_path;                              // the memory's file; empty when nothing is read or written
extern std::vector<std::string> remembered_phrases[category_count]; // hashes of the phrases of this list played before, by category
extern std::string other_lists_played;                            // the file's lines of the other lists, written back as read

// ---- Computer players (set by the command line; the rules never read them) ----

extern int computer_seat[player_count];   // 1 when the computer plays seat p (--computer); 0 a person
extern int computer_latwy[player_count];  // 1 when seat p's computer plays latwy (--level latwy); 0 trudny

// ---- Phones (set by the command line; a phone's name is set when it joins) ----

extern int phones_on;                          // 1 with --phones: people's seats may be played from phones
extern std::string listen_address;             // --listen's numeric address; empty: the LAN's, found at start
extern int listen_port;                        // --listen's port; 0: the game's own
extern std::string seat_names[player_count];   // the name seat p goes by (--names, or its phone's); empty: "GRACZ p+1"

// ---- The audience on its phones (set by its pages' messages; the rules never read them) ----

constexpr int audience_best_count = 5;                   // the audience's best shown on the results
extern int audience_members;                            // audience pages that ever joined in this run; 0: none is drawn
extern int audience_pages;                              // audience pages connected now
extern int audience_knowing;                            // of the audience, those who guessed this stage's phrase
extern std::string audience_best_names[audience_best_count];  // the audience's best, highest points first; empty: none
extern long audience_best_points[audience_best_count];        // and their points over the game

// ---- Progress and money ----

extern int stage;                                  // 1..5 during play; 6 on the results screen
extern int stage_prepared;                         // 0 while this stage's table and phrase are still to be set up
extern int player;                                 // whose turn it is, 0..2
extern int score[player_count][stage_count + 1];   // money of player p in stage s

// ---- Wheel ----

extern int wheel_angle;  // rotation in whole degrees; a multiple of 18 between spins
extern int prize;        // the field of the last spin: an amount, 0 STOP, -1 BANKRUT
extern int wheel_hover;  // red + green + blue of the hit-mask pixel under the pointer; > 0 on the wheel

// ---- Turn flags ----

extern int letters_enabled;   // 1: the turn rules run each pass, a letter may be chosen
extern int wheel_locked;      // 1: the wheel may be neither spun nor highlighted
extern int consonant_picks;   // consonants chosen since the last spin, 0..2
extern int solve_mode;        // 1 while the player enters the solution
extern int consonants_left;   // consonants still hidden; 1 at stage set-up until counted
extern int clicked_key;       // letter key of the last click on an unused key: anchors the turn message
extern int consonants_notice_shown;  // 1 once "Nie ma już spółgłosek" was shown in this stage

// ---- Resting (written by the main loop and present_frame; not part of copy_game_state) ----

extern std::string quiet_pass_state;  // copy_game_state at the start of the last pass, if it changed nothing
extern int quiet_passes;              // passes in a row that began with quiet_pass_state and changed nothing
extern std::string kept_canvas;       // the canvas's pixels as the last of them left it, from the second on
extern int canvas_settled;            // 1: the last of them left the canvas exactly as it found it
extern int frames_presented;          // frames presented since program load
extern int draw_every_pass;           // 1: passes that would repeat the last frame still draw it (to compare)

// ---- The game in progress, kept in the state folder (not part of copy_game_state) ----

extern int keep_game;              // 1: the game in progress is kept; the program turns it on, the bench leaves it off
extern int start_new_game_only;    // 1 (--new): no question after the title, a new game begins
extern std::string kept_game_text; // the game as the state folder holds it: read at start, then as last written
extern int kept_game_writes;       // times the game in progress was written since program load

// ---- State kept outside this list ----
//
// A few places keep state of their own, each in its own file as statics, and
// copy_game_state leaves them out: none of it is a rule or a picture of the game, and a
// fresh game does not touch it.
// - The input feed (shell/input_feed.cpp): the sources it asks, characters typed and not
//   yet taken, the last keyboard and mouse readings, where a source left the pointer,
//   the count of mouse reads. It is input on its way in; what the game reads of it is
//   copied by each poll into keyboard_state and mouse_state above. feed_reset clears it.
// - The players (players/typist.cpp, players/computer.cpp, players/phone.cpp): what each
//   one is in the middle of showing on the mouse (clicks queued, the wheel held, a
//   computer's moves, a phone's taps waiting), each computer seat's level and own random
//   numbers, and which seats a phone holds. They act only through the feed, as a hand on
//   the mouse would, and the rules never learn of them; reset_typist and seat_computers
//   clear them for a run.
// - The tables last sent to the phones (players/phone_table.cpp), and the phone server
//   (phones/phone_server.cpp) on its own thread with its sockets: a copy of what the
//   screen shows on its way out, and actions on their way in, which the loop takes one
//   by one like any other input.
// - The word list (brain/word_list.cpp): the computer players' dictionary, read once per
//   program run and only read after; what a decision works out along the way only saves
//   work. clear_word_list forgets it.
// - The hook between frames (shell/shell.h): empty in a game without phones; with them,
//   the audience's guesses are taken there. It is how the run is set up, not the game.
// - The watch points (shell/watch.h): empty in the game; only the live benchmark sets
//   them, to time the game's steps from outside.
// - The writer of the game in progress (game/kept_game.cpp): the last text handed to its
//   thread, on its way to the disk; the game state it came from is above.
// - The live platform layer (shell/platform_live.cpp): the window's event queues and
//   how the 800x600 picture is scaled onto the screen: facts of the machine, not the game.

// Computes the board-cell and letter-key coordinates.
void init_layout();

// Clears the board and the turn flags for a new stage.
void reset_stage_state();

// Puts every variable back as it was at program load (a fresh run of the game).
void reset_game_state();

// Copies every variable above the resting group, byte for byte, into copy: two copies
// are equal exactly when nothing the game reads has changed between them.
void copy_game_state(std::string& copy);
