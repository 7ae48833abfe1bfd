// TextOut and GetTextExtent, and the text painter behind them and DrawText.
#include "gdi/text.h"

#include "gdi/color.h"
#include "gdi/font.h"
#include "gdi/mapping.h"
#include "gdi/paint.h"

namespace win16::gdi {

// Walks the text twice with the same advances: the first pass only measures, so that the whole box
// is noted before a glyph pixel is plotted, and the second draws.
void paint_text(const Dc& dc, Canvas canvas, int x, int y, const char* text, int count, int underline) {
    const SystemFont& font = system_font();
    const PixelFormat format = canvas.pixels->format;
    // Filled before the glyphs so that the ink lands on top; in the other mode the old pixels show
    // between the strokes.
    if (dc.bk_mode == OPAQUE) {
        fill(canvas, IRect{x, y, x + font.width(text, count), y + SystemFont::kHeight},
             device_value(&dc, format, dc.bk_color));
    }
    // What the call may write: the background box and every glyph's box.
    IRect touched{x, y, x + font.width(text, count), y + SystemFont::kHeight};
    for (int i = 0, gx = x; i < count; ++i) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(text[i]));
        // A glyph's ink may reach outside its advance cell, so the box grows with each one. With
        // gx 10, left -1, width 6 and advance 4, it must reach from 9 to 15, not just from 10 to
        // 14.
        touched = IRect{std::min(touched.left, gx + g.left), std::min(touched.top, y + g.top),
                        std::max(touched.right, gx + std::max(g.left + g.width, g.advance)),
                        std::max(touched.bottom, y + g.top + g.height)};
        gx += g.advance;
    }
    note_device_changed(canvas, touched);
    const std::uint32_t ink = device_value(&dc, format, dc.text_color);
    int pen_x = x;
    for (int i = 0; i < count; ++i) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(text[i]));
        for (int gy = 0; gy < g.height; ++gy) {
            for (int gx = 0; gx < g.width; ++gx) {
                if (g.ink[static_cast<std::size_t>(gy * g.width + gx)])
                    plot(canvas, pen_x + g.left + gx, y + g.top + gy, ink);
            }
        }
        // An index of -1 never matches. The bar is one pixel high and spans the character's whole
        // advance, not just its ink.
        if (i == underline) {
            fill(canvas, IRect{pen_x, y + SystemFont::kAscent + 1, pen_x + g.advance, y + SystemFont::kAscent + 2},
                 ink);
        }
        pen_x += g.advance;
    }
}

}  // namespace win16::gdi

using namespace win16::gdi;

BOOL TextOut(HDC dc_handle, int x, int y, LPCSTR text, int count) {
    const Dc* dc = find_dc(dc_handle);
    if (!dc || (!text && count > 0)) return FALSE;
    auto canvas = canvas_of(*dc);
    if (!canvas) return FALSE;
    // Tested after the DC and the canvas, so an empty run on a bad handle still fails.
    if (count <= 0) return TRUE;
    // paint_text expects device coordinates, so x and y are converted in place first.
    to_device(*dc, x, y);
    paint_text(*dc, *canvas, x, y, text, count, -1);
    return TRUE;
}

DWORD GetTextExtent(HDC dc_handle, LPCSTR text, int count) {
    if (!find_dc(dc_handle) || (!text && count > 0)) return 0;
    const int width = count > 0 ? system_font().width(text, count) : 0;
    // Width in the low word, height in the high word. An empty run has width 0 but still the
    // font's height, whereas a bad handle gives 0 for both.
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(SystemFont::kHeight));
}
