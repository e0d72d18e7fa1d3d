// The icon generator: writes the game's icon at every theme size, and the window's copy.
#include "art_icon.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <cstdio>
#include <filesystem>
#include <string>

// Draws one size and saves it; says so on failure.
static bool write_icon(int size, const char* dejavu_dir, const std::string& path)
{
    ALLEGRO_BITMAP* icon = make_icon(size, dejavu_dir);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    bool saved = icon && al_save_bitmap(path.c_str(), icon);
    if (icon)
        al_destroy_bitmap(icon);
    if (!saved)
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
    return saved;
}

// The theme sizes go into ICON_DIR/hicolor/NxN/apps/trebulon.png, laid out as they are
// installed; the window's copy goes into the media folder, which the game reads.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icons FONT_DIR ICON_DIR MEDIA_DIR\n");
        return 2;
    }
    if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon() ||
        !al_init_primitives_addon()) {
        std::fprintf(stderr, "make_icons: Allegro did not start\n");
        return 1;
    }
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    bool ok = true;
    for (int size : icon_sizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        ok &= write_icon(size, argv[1], std::string(argv[2]) + "/hicolor/" + folder + "/apps/trebulon.png");
    }
    ok &= write_icon(window_icon_size, argv[1], std::string(argv[3]) + "/trebulon.png");
    return ok ? 0 : 1;
}
