// Helpers shared by the screens' tests: a table brought up on the bench, and pixel counts.
#pragma once

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <functional>

#include "bench.h"
#include "shell/state.h"

// A game brought up on the bench at the given stage, the canvas as drawing target.
inline void start_table(int at_stage = 1)
{
    bench_reset();
    bench_start();
    stage = at_stage;
}

// The colour of one pixel as 8-bit channels.
struct rgb8 {
    int r, g, b;
};

inline rgb8 pixel_at(ALLEGRO_BITMAP* bitmap, int x, int y)
{
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(bitmap, x, y), &r, &g, &b);
    return {r, g, b};
}

// How many pixels of a rectangle satisfy a test.
inline int count_pixels(ALLEGRO_BITMAP* bitmap, int x, int y, int width, int height,
                        const std::function<bool(rgb8)>& test)
{
    int count = 0;
    for (int j = 0; j < height; j++)
        for (int i = 0; i < width; i++)
            count += test(pixel_at(bitmap, x + i, y + j)) ? 1 : 0;
    return count;
}

// Pixels of a rectangle within tolerance of a colour.
inline int count_colour(ALLEGRO_BITMAP* bitmap, int x, int y, int width, int height, rgb8 colour,
                        int tolerance = 1)
{
    return count_pixels(bitmap, x, y, width, height, [&](rgb8 p) {
        return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
               std::abs(p.b - colour.b) <= tolerance;
    });
}

// The same rectangle of two bitmaps: the largest channel difference.
inline int same_place_difference(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b, int x, int y, int width,
                                 int height)
{
    return bench_region_difference(a, x, y, b, x, y, width, height);
}

// A memory copy of a bitmap, to compare with later.
inline ALLEGRO_BITMAP* snapshot(ALLEGRO_BITMAP* bitmap)
{
    int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* copy = al_clone_bitmap(bitmap);
    al_set_new_bitmap_flags(flags);
    return copy;
}
