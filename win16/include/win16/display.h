// The display chosen at start, and GDI's accounting, for hosts and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::display {

enum class Depth { Colors16 = 4, Colors256 = 8, TrueColor = 24 };

// The VGA driver's 16 colours in its own index order, as red, green and blue: its colour
// table as it starts, and the colours the build's artwork is drawn in.
inline constexpr std::uint8_t kStandardVgaColors[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Whether the driver lets programs set its hardware colour table through SETCOLORTABLE.
// Only a 640 × 480 16-colour driver ever does; Fixed stands for one that does not.
enum class ColorTable { Settable, Fixed };

struct Mode {
    int width = 1024;
    int height = 768;
    Depth depth = Depth::TrueColor;
    ColorTable color_table = ColorTable::Settable;
};

// Sets the screen's size and colour depth; call before any window or DC exists.
void configure(const Mode& mode);
const Mode& mode();

}  // namespace win16::display

namespace win16::gdi {

// The processor paths of the pixel loops behind DIB conversion, raster operations and
// colour matching. Each gives the same pixels; the widest the processor runs is used unless
// a test or benchmark forces another, to compare them.
enum class SimdPath { Scalar, Ssse3, Avx2 };
SimdPath best_simd_path();
SimdPath simd_path();
// Uses `path` from now on; false, changing nothing, when the processor cannot run it.
bool use_simd_path(SimdPath path);

struct ObjectCounts {
    std::size_t dc = 0;
    std::size_t bitmap = 0;
    std::size_t palette = 0;
    std::size_t brush = 0;
    std::size_t pen = 0;
    std::size_t font = 0;
};
// Live objects the program made; stock objects are not counted.
ObjectCounts live_objects();

// CreateDIBitmap with the readable size of each of its three areas: a header, colour table
// or bits that do not fit are refused (0) and never read past. CreateDIBitmap itself finds
// these sizes from the global blocks that hold its pointers.
HBITMAP create_dib_bitmap_bounded(HDC dc, const void* header, std::size_t header_bytes, DWORD init, const void* bits,
                                  std::size_t bits_bytes, const void* info, std::size_t info_bytes, UINT usage);

// The system font's metrics: the dialog base units are its average width and its height.
struct FontMetrics {
    int average_width = 8;
    int height = 16;
    int ascent = 13;
};
FontMetrics system_font_metrics();

// --- what programs asked of the driver, kept for tests (the latest 4096 of each kind) ---

// One Escape call. `word` is the first 16-bit word of the input when there is one: the
// escape asked about (QUERYESCSUPPORT) or the colour request's index (SETCOLORTABLE).
struct EscapeCall {
    int escape = 0;
    int in_size = 0;
    bool has_input = false;
    WORD word = 0;
    COLORREF color = 0;  // SETCOLORTABLE with a 6-byte request: its colour
    int result = 0;
};

enum class PaletteCallKind { Select, Realize, Unrealize };

// One SelectPalette, RealizePalette or UnrealizeObject of a palette.
struct PaletteCall {
    PaletteCallKind kind = PaletteCallKind::Select;
    HDC dc;                   // 0 for Unrealize
    HWND window;              // the DC's window; 0 for the screen's DC, a memory DC and Unrealize
    HPALETTE palette;         // the palette selected, realised (the DC's) or unrealised
    bool background = false;  // Select: its last argument; Realize: as the DC holds the palette
};

std::vector<EscapeCall> escape_calls();
std::vector<PaletteCall> palette_calls();
void clear_driver_calls();

}  // namespace win16::gdi
