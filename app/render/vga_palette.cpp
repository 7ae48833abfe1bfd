// The hardware colour table of a 640 × 480 16-colour VGA: a photo's first 16 colours go into
// it, and the driver's own colours come back when blanking ends.
#include "render/presentation.h"

#include "shell/app_state.h"

namespace {

constexpr WORD BEGIN_COLORS = 0xFFFF;     // a new set of colours follows
constexpr WORD STANDARD_COLORS = 0xFFFE;  // the driver's own colours, put back by a request without data
constexpr WORD VGA_COLORS = 16;

// SETCOLORTABLE's input: an index, then a colour, packed into 6 bytes.
#pragma pack(push, 1)
struct ColorRequest {
    WORD index;
    COLORREF color;
};
#pragma pack(pop)
static_assert(sizeof(ColorRequest) == 6);

}  // namespace

BOOL vga_palette_ok() {
    if (app.screen_max_x != 639 || app.screen_max_y != 479 || app.num_colors != 16) return 0;
    HDC screen = GetDC(NULL);
    const WORD asked = SETCOLORTABLE;
    const int supported = Escape(screen, QUERYESCSUPPORT, sizeof asked, &asked, NULL);
    ReleaseDC(NULL, screen);
    return supported ? 1 : 0;
}

void load_vga_palette(const LOGPALETTE* palette) {
    if (!vga_palette_ok() || !palette) return;
    HDC screen = GetDC(NULL);
    COLORREF result;  // the colour the driver set; not needed
    ColorRequest request{BEGIN_COLORS, 0};
    Escape(screen, SETCOLORTABLE, sizeof request, &request, &result);
    // Entry i's red, green and blue lie at 4 + 4·i of the palette block.
    const auto* bytes = reinterpret_cast<const BYTE*>(palette);
    for (WORD i = 0; i < VGA_COLORS; ++i) {
        const BYTE* entry = bytes + 4 + 4 * i;
        request.index = i;
        request.color = RGB(entry[0], entry[1], entry[2]);
        Escape(screen, SETCOLORTABLE, sizeof request, &request, &result);
    }
    ReleaseDC(NULL, screen);
}

void reset_vga_palette() {
    if (!vga_palette_ok()) return;
    HDC screen = GetDC(NULL);
    const ColorRequest request{STANDARD_COLORS, 0};
    Escape(screen, SETCOLORTABLE, sizeof request, &request, NULL);
    Escape(screen, SETCOLORTABLE, 0, NULL, NULL);
    ReleaseDC(NULL, screen);
}
