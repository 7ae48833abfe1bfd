/*
 * Keeps the screen's colour state in file-level tables and looks colours up in them. The current
 * display mode's depth decides the pixel format and which table index_color reads. Callers get
 * mutable references to the 16-colour table, the system palette and the standard-colours flag, so
 * a write through one of them shows in the next lookup. reset copies the starting values back over
 * all three.
 */
#include "gdi/driver.h"

#include "win16/display.h"

namespace win16::gdi::driver {

namespace {

constexpr std::array<Rgb, kVgaColors> kStandardVga = [] {
    std::array<Rgb, kVgaColors> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& c = display::kStandardVgaColors[i];
        table[i] = Rgb{c[0], c[1], c[2]};
    }
    return table;
}();

// The 20 static colours of a 256-colour driver: the first ten occupy system entries 0-9,
// the last ten entries 246-255.
constexpr std::array<Rgb, kStaticColors> kStatic{{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
    {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

std::array<Rgb, kVgaColors> vga_table = kStandardVga;
SystemPalette system = [] {
    SystemPalette p;
    for (int i = 0; i < kStaticColors; ++i) {
        // Colours 10-19 move up by 236: colour 10 lands on entry 246, colour 19 on 255. The
        // entries between stay black and not in use.
        const int index = i < 10 ? i : kSystemPaletteSize - kStaticColors + i;
        p.color[static_cast<std::size_t>(index)] = kStatic[static_cast<std::size_t>(i)];
        p.in_use[static_cast<std::size_t>(index)] = true;
    }
    return p;
}();
// Must stay below system: variables in one file are initialised from top to bottom, so this copies
// the finished palette before anything can change it.
const SystemPalette kInitialSystem = system;

// The first of the closest colours.
template <std::size_t N>
int nearest_of(const std::array<Rgb, N>& colors, Rgb c) {
    int best = 0;
    int best_distance = color_distance(c, colors[0]);
    // Distance 0 is an exact match that nothing can beat, so the scan ends there.
    for (std::size_t i = 1; i < N && best_distance != 0; ++i) {
        const int d = color_distance(c, colors[i]);
        // Strictly less, so the lower index wins a tie: (64, 0, 0) is 4096 from both black and
        // (128, 0, 0), and black stays.
        if (d < best_distance) {
            best = static_cast<int>(i);
            best_distance = d;
        }
    }
    return best;
}
bool standard_requested = false;

}  // namespace

PixelFormat screen_format() {
    switch (display::mode().depth) {
        case display::Depth::Colors16: return PixelFormat::Index4;
        case display::Depth::Colors256: return PixelFormat::Index8;
        case display::Depth::TrueColor: return PixelFormat::Xrgb32;
    }
    return PixelFormat::Xrgb32;
}

bool is_palette_device() { return display::mode().depth == display::Depth::Colors256; }

Rgb index_color(std::uint32_t index) {
    // The masks keep an oversized index inside the table.
    if (display::mode().depth == display::Depth::Colors16) return vga_table[index & 0x0F];
    return system.color[index & 0xFF];
}

const std::array<Rgb, kVgaColors>& standard_vga_colors() { return kStandardVga; }
std::array<Rgb, kVgaColors>& vga_color_table() { return vga_table; }

std::uint8_t nearest_vga(Rgb c) { return static_cast<std::uint8_t>(nearest_of(vga_table, c)); }

bool& standard_colors_requested() { return standard_requested; }

SystemPalette& system_palette() { return system; }

bool is_static_index(int index) { return index < 10 || index >= kSystemPaletteSize - 10; }

const std::array<Rgb, kStaticColors>& static_colors() { return kStatic; }

std::uint8_t nearest_static(Rgb c) {
    const int best = nearest_of(kStatic, c);
    // Turns a position in kStatic into a system index: red, at position 13, becomes 249.
    return static_cast<std::uint8_t>(best < 10 ? best : kSystemPaletteSize - kStaticColors + best);
}

void release_free_entries() {
    // Only the flags change; index_color still gives the old colours until they are overwritten.
    for (int i = 10; i < kSystemPaletteSize - 10; ++i) system.in_use[static_cast<std::size_t>(i)] = false;
}

void reset() {
    vga_table = kStandardVga;
    standard_requested = false;
    system = kInitialSystem;
}

}  // namespace win16::gdi::driver
