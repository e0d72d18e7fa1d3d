// The wheel: the spin and its power meter, the hit mask, the prize readout, the letter panel.
#pragma once

#include "wheel/wheel_rules.h"

// spin.cpp: the values of the wheel's fields by field index; 0 and 20 are the two
// halves of the STOP field.
extern const int wheel_fields[wheel_field_count + 1];

// spin.cpp: charges the power meter, turns the wheel and leaves the prize.
void spin_wheel();

// spin.cpp: draws the wheel at its angle, centred at (702, 512).
void draw_wheel();

// spin.cpp: draws the wheel marker at rest.
void draw_wheel_marker();

// hit_mask.cpp: reads whether the pointer is over the wheel's disc.
void sample_wheel_hover();

// hit_mask.cpp: dims the wheel's disc with the overlay picture.
void draw_wheel_overlay();

// hit_mask.cpp: shows the last spin's field in the readout box.
void draw_prize();

// letter_panel.cpp: redraws the letter keys and the spin prompt.
void draw_letter_panel();
