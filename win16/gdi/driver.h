// The display driver's state: the screen's pixel format, the 16-colour hardware colour
// table and the 256-colour system palette, and nearest-colour search over them.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/pixels.h"
#include "win16/display.h"

namespace win16::gdi {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline Rgb rgb_of(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }
inline COLORREF colorref_of(Rgb c) { return RGB(c.r, c.g, c.b); }
inline std::uint32_t xrgb_of(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}
inline Rgb rgb_of_xrgb(std::uint32_t v) {
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

inline int color_distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

namespace driver {

constexpr int kSystemPaletteSize = 256;
constexpr int kStaticColors = 20;  // 10 at the bottom of the system palette, 10 at the top
constexpr int kVgaColors = 16;

PixelFormat screen_format();
bool is_palette_device();
// The screen's index value as a person sees it now (colour table or system palette).
Rgb index_color(std::uint32_t index);

// --- 16 colours ---
const std::array<Rgb, kVgaColors>& standard_vga_colors();
std::array<Rgb, kVgaColors>& vga_color_table();
std::uint8_t nearest_vga(Rgb c);
// SETCOLORTABLE's 0xFFFE has asked for the standard colours back.
bool& standard_colors_requested();

// --- 256 colours ---
struct SystemPalette {
    std::array<Rgb, kSystemPaletteSize> color{};
    std::array<bool, kSystemPaletteSize> in_use{};
};
SystemPalette& system_palette();
bool is_static_index(int index);
const std::array<Rgb, kStaticColors>& static_colors();
// System index of the static colour nearest to c.
std::uint8_t nearest_static(Rgb c);
// Frees every non-static entry (a new foreground palette takes them all).
void release_free_entries();

// Back to the driver's state at start: standard VGA colours, static system palette.
void reset();

}  // namespace driver
}  // namespace win16::gdi
