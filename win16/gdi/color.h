// Colours to pixel values and back, for a pixel format and the DC that draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gdi/driver.h"
#include "gdi/pixel_kernels.h"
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

// A byte for each 15-bit colour (5 bits of red, green and blue, red highest): the answer for
// the colour whose bytes repeat those bits, so that every colour of a bucket gets the same
// answer. The kernels may read a few bytes past the last.
struct InverseTable {
    std::array<std::uint8_t, kInverseColors + kTableSlack> bytes{};
};

// Maps many colours to values of one format through one palette; DIB conversion uses it.
class ColorMatcher {
public:
    ColorMatcher(PixelFormat format, const Palette* palette);
    // Nearest value by a full search (colour tables, a few hundred colours at most).
    std::uint32_t exact(Rgb c) const;
    // For the index formats: each 15-bit colour's value. Made once for the VGA colour table
    // as it stands, for the static colours, and for each palette (kept with it, its values
    // for the realisation last asked for), so photos after the first cost a lookup a pixel.
    std::shared_ptr<const InverseTable> inverse_table() const;

private:
    PixelFormat format_;
    const Palette* palette_;
};

}  // namespace win16::gdi
