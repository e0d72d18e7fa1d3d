// Start-up, media loading, the full-screen switch and shutdown.
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "system/system.h"

const media_file media_files[] = {
    {"zdbA40.png", &sprite_sheet, nullptr, 0, nullptr},
    {"kolo6.png", &wheel_image, nullptr, 0, nullptr},
    {"kp.png", &table_image, nullptr, 0, nullptr},
    {"t45.jpg", &backdrop, nullptr, 0, nullptr},
    {"verdanab.ttf", nullptr, &font_small, 12, nullptr},
    {"verdanab.ttf", nullptr, &font_medium, 14, nullptr},
    {"verdanab.ttf", nullptr, &font_large, 18, nullptr},
    {"s0.wav", nullptr, nullptr, 0, &snd_s0},
    {"take.wav", nullptr, nullptr, 0, &snd_take},
    {"s2.wav", nullptr, nullptr, 0, &snd_s2},
    {"s7.wav", nullptr, nullptr, 0, &snd_s7},
    {"s5.wav", nullptr, nullptr, 0, &snd_s5},
    {"s1.wav", nullptr, nullptr, 0, &snd_s1},
    {"take1.wav", nullptr, nullptr, 0, &snd_take1},
};
const int media_file_count = sizeof media_files / sizeof media_files[0];

// A build tree keeps the media beside the executable; an installed game keeps them in
// share/games/trebulon under the same prefix as games/trebulon. Both are looked for from
// the executable's own folder, so a moved or unpacked tree works as well as /usr.
std::string find_media_dir(const std::string& program_dir)
{
    namespace fs = std::filesystem;
    const fs::path places[] = {
        system_path(program_dir) / "media",
        (system_path(program_dir) / ".." / "share" / "games" / "trebulon").lexically_normal(),
    };
    std::string looked;
    for (const fs::path& place : places) {
        std::error_code error;
        std::string folder = system_text(place / "");
        if (fs::is_directory(place, error))
            return folder;
        looked += (looked.empty() ? "looked in " : " and in ") + folder;
    }
    platform_fail("cannot find the media folder", looked.c_str());
}

// The library is what knows the executable's folder, so it comes up first; bringing it
// up again later, as start_up does, is harmless.
void locate_media()
{
    if (!al_init())
        platform_fail("cannot start the Allegro library", "al_init");
    ALLEGRO_PATH* program = al_get_standard_path(ALLEGRO_RESOURCES_PATH);
    media_dir = find_media_dir(al_path_cstr(program, ALLEGRO_NATIVE_PATH_SEP));
    al_destroy_path(program);
}

std::string media_path(const char* name)
{
    return media_dir + name;
}

// Loads one file of the table into its handle. Allegro's own checks abort on a null
// bitmap, so a file that does not load ends the game here, with its name, instead of
// later with a crash.
static void load_media_file(const media_file& file)
{
    const std::string full_path = media_path(file.name);
    const char* path = full_path.c_str();
    bool loaded;
    if (file.picture)
        loaded = (*file.picture = al_load_bitmap(path)) != nullptr;
    else if (file.font)
        loaded = (*file.font = al_load_ttf_font(path, file.font_size, 0)) != nullptr;
    else
        loaded = (*file.sample = al_load_sample(path)) != nullptr;
    if (!loaded)
        platform_fail(file.picture ? "cannot load the picture"
                      : file.font  ? "cannot load the font"
                                   : "cannot load the sound",
                      path);
}

// Clears a bitmap to black, leaving the drawing target as it was.
static void clear_bitmap(ALLEGRO_BITMAP* bitmap)
{
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_set_target_bitmap(target);
}

// Every step of both halves is harmless when repeated, since the full-screen switch runs
// them a second time while the library is up. The keyboard and the mouse come before the
// display, whose event queue listens to them.
void start_up_window()
{
    if (media_dir.empty())
        locate_media();
    if (!al_init())
        platform_fail("cannot start the Allegro library", "al_init");
    al_install_keyboard();
    al_install_mouse();
    al_init_image_addon();
    al_init_font_addon();
    al_init_ttf_addon();
    platform_seed_random();
    al_init_primitives_addon();

    display_mode mode = fullscreen_switch == 0 ? mode_windowed
                      : fullscreen_switch == 1 ? mode_fullscreen
                                               : mode_default;
    if (!platform_open_display(mode, media_path("trebulon.png").c_str()))
        platform_fail("cannot open the 800x600 display", "is a graphical desktop running?");
}

// Sound, the canvases, then the pictures, each keyed once all four are in, the fonts and
// the samples.
void start_up_media()
{
    platform_start_sound(7);
    al_init_acodec_addon();

    canvas = al_create_bitmap(800, 600);
    spare_canvas = al_create_bitmap(800, 600);
    if (!canvas || !spare_canvas)
        platform_fail("cannot create the off-screen canvas", "800x600");
    // A new bitmap may hold leftovers of other memory; the title is drawn over it.
    clear_bitmap(canvas);
    clear_bitmap(spare_canvas);

    for (int i = 0; i < media_file_count; i++)
        if (media_files[i].picture)
            load_media_file(media_files[i]);
    wheel_height = al_get_bitmap_height(wheel_image);
    wheel_width = al_get_bitmap_width(wheel_image);
    al_convert_mask_to_alpha(wheel_image, al_map_rgb(255, 0, 255));
    al_convert_mask_to_alpha(sprite_sheet, al_map_rgb(255, 0, 255));
    al_convert_mask_to_alpha(table_image, al_map_rgb(0, 0, 0));
    // Fonts, then samples; samples load even when no sound can be played.
    for (int i = 0; i < media_file_count; i++)
        if (!media_files[i].picture)
            load_media_file(media_files[i]);
}

// The full-screen switch starts up in one go; the game's entry shows the title's first
// frame between the two halves, as soon as the window is open.
void start_up()
{
    start_up_window();
    start_up_media();
}

// Releases one bitmap and forgets its handle.
static void release_bitmap(ALLEGRO_BITMAP*& bitmap)
{
    if (bitmap)
        al_destroy_bitmap(bitmap);
    bitmap = nullptr;
}

// The library itself stays up; its own clean-up runs when the process exits.
void shut_down()
{
    platform_close_display();
    release_bitmap(canvas);
    release_bitmap(wheel_image);
    release_bitmap(sprite_sheet);
    release_bitmap(backdrop);
    release_bitmap(spare_canvas);
    release_bitmap(table_image);
    for (int i = 0; i < media_file_count; i++) {
        const media_file& file = media_files[i];
        if (file.font && *file.font) {
            al_destroy_font(*file.font);
            *file.font = nullptr;
        }
        if (file.sample && *file.sample) {
            al_destroy_sample(*file.sample);
            *file.sample = nullptr;
        }
    }
}
