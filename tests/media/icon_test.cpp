// The game's icon as the build wrote it: each theme size and the window's copy.
#include "art.h"
#include "art_icon.h"

#include <allegro5/allegro_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Each file is a square of its size: a round wheel on a transparent ground, with a soft
// edge, the hub opaque, and STOP's colour straight up from the hub, as on the table.
TEST(icon, every_size_is_the_wheel_on_a_transparent_ground)
{
    ASSERT_TRUE(al_init());
    ASSERT_TRUE(al_init_image_addon());
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_PATH* program = al_get_standard_path(ALLEGRO_RESOURCES_PATH);
    std::string build = al_path_cstr(program, '/');
    al_destroy_path(program);

    struct icon_file {
        std::string file;
        int size;
    };
    std::vector<icon_file> files = {{"media/trebulon.png", window_icon_size}};
    for (int size : icon_sizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back({"icons/hicolor/" + folder + "/apps/trebulon.png", size});
    }
    for (const auto& icon : files) {
        SCOPED_TRACE(icon.file);
        ALLEGRO_BITMAP* b = al_load_bitmap_flags((build + icon.file).c_str(), ALLEGRO_NO_PREMULTIPLIED_ALPHA);
        ASSERT_NE(b, nullptr);
        int size = icon.size;
        EXPECT_EQ(al_get_bitmap_width(b), size);
        EXPECT_EQ(al_get_bitmap_height(b), size);
        unsigned char r, g, bl, a;
        for (int corner = 0; corner < 4; corner++) {
            al_unmap_rgba(al_get_pixel(b, corner & 1 ? size - 1 : 0, corner & 2 ? size - 1 : 0), &r, &g, &bl, &a);
            EXPECT_EQ(a, 0) << "corner " << corner;
        }
        al_unmap_rgba(al_get_pixel(b, size / 2, size / 2), &r, &g, &bl, &a);
        EXPECT_EQ(a, 255) << "hub";
        // The rim's edge is a ring of partly covered pixels, some three times the size long.
        int soft = 0;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                al_unmap_rgba(al_get_pixel(b, x, y), &r, &g, &bl, &a);
                soft += a > 0 && a < 255;
            }
        EXPECT_GE(soft, 2 * size) << "a hard edge";
        const wheel_field& stop = wheel_fields[0];
        al_unmap_rgba(al_get_pixel(b, size / 2, size / 2 - size * 80 / 256), &r, &g, &bl, &a);
        EXPECT_EQ(a, 255);
        EXPECT_LE(std::abs(r - stop.r) + std::abs(g - stop.g) + std::abs(bl - stop.b), 12)
            << int(r) << "," << int(g) << "," << int(bl);
        al_destroy_bitmap(b);
    }
}
