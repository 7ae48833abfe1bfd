// Which catalogue entry is shown: the first photo of a blanking period, each further photo
// of the cycling modes, the photo of the month, and the random pick behind them.
#pragma once

#include <windows.h>

constexpr std::int16_t DISPLAY_CYCLE_FX = 2003;
constexpr std::int16_t DISPLAY_CYCLE = 2004;
constexpr std::int16_t DISPLAY_SELECTED = 2005;
constexpr std::int16_t DISPLAY_MONTH = 2006;

// The catalogue index the current display_mode starts with: a random photo (2003), slot 0
// (2004), photo_index (2005), the photo of the month (2006). Any other mode, which the
// settings dialog shows as 2003, starts as 2003 does.
std::int16_t start_photo_index();

// The next photo of the cycling modes: in 2004 the slot after sequence_pos, back to 0 after
// slot 999 or the last stored name, kept in sequence_pos; in every other mode a random one.
std::int16_t next_photo_index();

// The first catalogue entry whose name ends in the current month's year and month digits
// (ABCD2612.IMJ for December 2026), else 0.
std::int16_t month_photo_index();

// 1 to n at random from the program's generator, for n of at least 1; n itself, without a
// draw, for n below 1.
std::int16_t random_pick(std::int16_t n);
