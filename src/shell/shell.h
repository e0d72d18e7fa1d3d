// The game shell: start-up and shutdown, input polling and frame output.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <string>

// One file that start_up loads from the media folder, and the handle it fills.
struct media_file {
    const char* name;          // file name inside the media folder
    ALLEGRO_BITMAP** picture;  // the handle of a picture, or null
    ALLEGRO_FONT** font;       // the handle of a font, or null
    int font_size;             // a font's size in pixels
    ALLEGRO_SAMPLE** sample;   // the handle of a sample, or null
};

// Every file of the media folder that start_up loads, in the order it loads them.
extern const media_file media_files[];
extern const int media_file_count;

// startup.cpp: brings the library up, opens the display and loads every media file.
void start_up();

// startup.cpp: the first half of start_up: the library, the input and the display.
void start_up_window();

// startup.cpp: the second half of start_up: sound, the canvases and every media file.
void start_up_media();

// startup.cpp: closes the display and releases everything start_up made.
void shut_down();

// startup.cpp: the media folder seen from the executable's folder, with a trailing slash;
// stops the game, naming every place it looked, when there is none.
std::string find_media_dir(const std::string& program_dir);

// startup.cpp: brings the library up and finds the media folder from the executable's
// folder, into media_dir; stops the game when there is none. Start-up does it first of
// all, before the phrase files are checked.
void locate_media();

// startup.cpp: the path of a file in the media folder that locate_media found.
std::string media_path(const char* name);

// The hit zones beyond the letter keys, which are zones 1..32; 0 is none of them.
constexpr int zone_wheel = 50;        // the wheel's corner of the table
constexpr int zone_exit = 51;         // "WYJŚCIE"
constexpr int zone_description = 52;  // "OPIS GRY"
constexpr int zone_info = 53;         // "INFO"
constexpr int zone_solve = 54;        // "Odgaduję hasło"

// input.cpp: the hit zone of a canvas position.
int hit_zone(int x, int y);

// input.cpp: takes a new snapshot of the mouse and keyboard and finds the hit zone.
void poll_input();

// The longest the game waits for input at a time when it has nothing to draw; a wait
// that ends without any only costs a look at the input.
constexpr double idle_wait_limit = 0.1;

// frame.cpp: copies the canvas to the screen.
void present_frame();

// Called after every frame presented when set, and empty in a game without phones: the
// audience's guesses are taken there, so that one is answered while the wheel turns or
// tiles turn over. Nothing there draws or touches the table.
extern void (*between_frames)();

// frame.cpp: keeps a copy of the canvas's pixels in kept_canvas; true when they equal the
// copy kept before.
bool keep_canvas_copy();

// frame.cpp: draws every board cell's tile and, when uncovered, its glyph.
void draw_board();

// frame.cpp: erases a canvas rectangle by copying the same rectangle of the backdrop.
void repaint_from_backdrop(int x, int y, int width, int height);
