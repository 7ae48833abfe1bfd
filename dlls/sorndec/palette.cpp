/*
 * Makes the fixed palettes and writes a palette out in two byte layouts. The palette block takes
 * red, green, blue order and is always filled to 256 entries, 1028 bytes with its header. The
 * colour table takes blue, green, red order and receives only palette.count entries of 4 bytes,
 * leaving what follows untouched. Callers must provide that much room.
 */
#include "palette.h"

#include <cstring>

namespace sorndec {

Palette vga_palette() {
    static constexpr BYTE kTable[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    Palette palette;
    for (const auto& c : kTable) palette.colors[palette.count++] = {c[0], c[1], c[2]};
    return palette;
}

Palette cube_palette() {
    Palette palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.colors[palette.count++] = {static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                                   static_cast<BYTE>(b * 51)};
            }
        }
    }
    // The cube has grays only every 51 levels; these fill the steps between.
    for (int i = 0; i < 20; ++i) {
        int step = i / 4;
        // Four grays go into each of the five gaps: 10, 20, 30, 40 in the first, 61 to 91 in the
        // second, up to 244 in the last.
        auto level = static_cast<BYTE>(step * 51 + (i % 4 + 1) * 51 / 5);
        palette.colors[palette.count++] = {level, level, level};
    }
    return palette;
}

Palette gray_ramp(unsigned levels) {
    Palette palette;
    for (unsigned i = 0; i < levels; ++i) {
        // Needs 2 to 256 levels, since the divisor is levels - 1. Adding half of it rounds to
        // nearest: with 64 levels, step 11 is 2836 / 63 = 45, where plain division would give 44.
        auto level = static_cast<BYTE>((i * 255 + (levels - 1) / 2) / (levels - 1));
        palette.colors[palette.count++] = {level, level, level};
    }
    return palette;
}

void write_log_palette(void* block, const Palette& palette) {
    auto* bytes = static_cast<BYTE*>(block);
    const WORD version = 0x300;
    const auto count = static_cast<WORD>(palette.count);
    // Copied bytewise, so the block need not be aligned for a WORD.
    std::memcpy(bytes, &version, 2);
    std::memcpy(bytes + 2, &count, 2);
    for (unsigned i = 0; i < 256; ++i) {
        BYTE* entry = bytes + 4 + 4 * i;
        const Rgb c = i < palette.count ? palette.colors[i] : Rgb{};
        entry[0] = c.r;
        entry[1] = c.g;
        entry[2] = c.b;
        entry[3] = 0;
    }
}

void write_color_table(BYTE* table, const Palette& palette) {
    for (unsigned i = 0; i < palette.count; ++i) {
        table[4 * i] = palette.colors[i].b;
        table[4 * i + 1] = palette.colors[i].g;
        table[4 * i + 2] = palette.colors[i].r;
        table[4 * i + 3] = 0;
    }
}

}  // namespace sorndec
