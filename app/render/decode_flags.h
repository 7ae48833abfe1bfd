// The decoder's flags, chosen from the display's colour count and the colour setting.
#pragma once

#include <windows.h>

constexpr std::int16_t COLOR_MODE_COLOR = 2020;
constexpr std::int16_t COLOR_MODE_GRAY = 2021;

// Sets decode_mode, decode_flag_a and decode_flag_b from num_colors and color_mode.
void set_decode_flags();

// The decoder's flags argument: the three fields OR-ed together.
DWORD decode_flags();
