// The media generator: writes the game's pictures and samples, and on request previews of them.
#include "art.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Saves a bitmap or a sample and says so on failure.
bool save_bitmap(const std::string& path, ALLEGRO_BITMAP* b)
{
    if (b && al_save_bitmap(path.c_str(), b))
        return true;
    std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
    return false;
}

bool save_sample(const std::string& path, ALLEGRO_SAMPLE* s)
{
    if (s && al_save_sample(path.c_str(), s))
        return true;
    std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
    return false;
}

// Prints how to call the generator.
int usage()
{
    std::fprintf(stderr, "usage: make_media FONT_DIR MEDIA_DIR [--previews DIR]\n"
                         "  FONT_DIR: folder of the DejaVu faces\n"
                         "  MEDIA_DIR: where the game's media are written\n"
                         "  --previews DIR: also write the contact sheet and table previews\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--previews") == 0))
        return usage();
    std::string out = argv[2];
    if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon() ||
        !al_init_primitives_addon()) {
        std::fprintf(stderr, "make_media: Allegro did not start\n");
        return 1;
    }
    // Saving samples needs the audio system started; without a sound card it fails,
    // harmlessly, but the sound libraries would fill the build's log with their
    // complaints, so their stderr goes to /dev/null meanwhile.
    std::fflush(stderr);
    int kept = dup(STDERR_FILENO), quiet = open("/dev/null", O_WRONLY);
    if (kept >= 0 && quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    al_install_audio();
    if (kept >= 0)
        dup2(kept, STDERR_FILENO), close(kept);
    if (quiet >= 0)
        close(quiet);
    al_init_acodec_addon();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    if (!load_art_fonts(argv[1])) {
        std::fprintf(stderr, "make_media: DejaVu fonts not found in %s\n", argv[1]);
        return 1;
    }
    al_set_config_value(al_get_system_config(), "image", "jpeg_quality_level", "95");

    bool ok = true;
    ALLEGRO_BITMAP* sheet = make_sprite_sheet();
    ALLEGRO_BITMAP* wheel = make_wheel();
    ALLEGRO_BITMAP* mask = make_hit_mask(wheel);
    ALLEGRO_BITMAP* table = make_table_picture();
    ok &= save_bitmap(out + "/zdbA40.png", sheet);
    ok &= save_bitmap(out + "/kolo6.png", wheel);
    ok &= save_bitmap(out + "/kp.png", mask);
    ok &= save_bitmap(out + "/t45.jpg", table);
    for (const sample_recipe& s : sample_recipes) {
        ALLEGRO_SAMPLE* spl = s.make();
        ok &= save_sample(out + "/" + s.file, spl);
        if (spl)
            al_destroy_sample(spl);
    }
    if (ok && argc == 5) {
        // Previews use the table picture as the game will see it, after the JPEG round trip.
        ALLEGRO_BITMAP* jpeg = al_load_bitmap((out + "/t45.jpg").c_str());
        ok = jpeg && write_previews(argv[4], sheet, wheel, mask, jpeg);
        if (jpeg)
            al_destroy_bitmap(jpeg);
    }
    al_destroy_bitmap(sheet);
    al_destroy_bitmap(wheel);
    al_destroy_bitmap(mask);
    al_destroy_bitmap(table);
    free_art_fonts();
    return ok ? 0 : 1;
}
