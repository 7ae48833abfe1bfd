// A set of up to 256 colours, as the palette block and the DIB colour table carry them.
#pragma once

#include <array>
#include <cstdint>

#include <windows.h>

namespace sorndec {

struct Rgb {
    BYTE r = 0;
    BYTE g = 0;
    BYTE b = 0;
};

struct Palette {
    std::array<Rgb, 256> colors{};
    unsigned count = 0;
};

// The 16 colours of the VGA's default colour table.
Palette vga_palette();
// A 6x6x6 colour cube followed by 20 grays between its own gray steps: 236 colours.
Palette cube_palette();
// `levels` evenly spaced grays from black to white.
Palette gray_ramp(unsigned levels);

// Fills the palette block (LOGPALETTE, version 0x300) and a DIB colour table.
void write_log_palette(void* block, const Palette& palette);
void write_color_table(BYTE* table, const Palette& palette);

}  // namespace sorndec
