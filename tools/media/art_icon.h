// The game's icon: a small prize wheel with the hub's gold T, for menus and the window.
#pragma once
#include <allegro5/allegro.h>

// The sizes a desktop's icon theme gets, in pixels.
constexpr int icon_sizes[] = {48, 64, 128, 256};

// The size of the picture the window carries.
constexpr int window_icon_size = 128;

// Draws the icon at size x size pixels into a new memory bitmap with real transparency
// (straight, not premultiplied, alpha, as a PNG keeps it); null when the serif face is
// missing from the DejaVu folder.
ALLEGRO_BITMAP* make_icon(int size, const char* dejavu_dir);
