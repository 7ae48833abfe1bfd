// Colours to pixel values and back, for a pixel format and the DC that draws.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/driver.h"
#include "gdi/pixels.h"

namespace win16::gdi {

struct Dc;
struct Palette;

// PALETTEINDEX and PALETTERGB forms of a COLORREF, marked in its high byte.
constexpr DWORD kPaletteIndexFlag = 0x01000000;
constexpr DWORD kPaletteRgbFlag = 0x02000000;

// The value that draws `color` in `format` through `dc` (which may be null). On the
// 256-colour display a plain RGB colour takes the nearest static colour, as Windows does for
// pens and brushes; PALETTERGB takes the nearest entry of the selected palette.
std::uint32_t device_value(const Dc* dc, PixelFormat format, COLORREF color);
// What a pixel value looks like now.
Rgb color_of_value(PixelFormat format, std::uint32_t value);

// Maps many colours to values of one format through one palette; DIB conversion uses it.
// Index formats remember each 15-bit colour's answer, so large images cost a table lookup
// per pixel after the first few.
class ColorMatcher {
public:
    ColorMatcher(PixelFormat format, const Palette* palette);
    // Nearest value, through the 15-bit cache for index formats (photos' true colours).
    std::uint32_t value(Rgb c);
    // Nearest value by a full search (colour tables, a few hundred colours at most).
    std::uint32_t exact(Rgb c) const;

private:
    PixelFormat format_;
    const Palette* palette_;
    std::vector<std::uint16_t> cache_;  // 0xFFFF: not yet known
};

}  // namespace win16::gdi
