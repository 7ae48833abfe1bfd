// Device contexts: what a DC draws on (a window's surface, the desktop or a memory DC's
// bitmap), its selected objects and its drawing state.
#pragma once

#include <optional>

#include "gdi/pixels.h"
#include "win16/gdi.h"
#include "win16/types.h"

namespace win16::gdi {

class Surface;

enum class DcKind { Window, Screen, Memory };

struct Dc {
    DcKind kind = DcKind::Memory;
    HWND hwnd;
    Surface* surface = nullptr;  // window and screen DCs
    POINT origin{0, 0};
    IRect clip;  // surface coordinates

    HGDIOBJ pen;
    HGDIOBJ brush;
    HGDIOBJ font;
    HGDIOBJ bitmap;  // memory DCs
    HGDIOBJ palette;
    bool palette_background = false;

    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int map_mode = MM_TEXT;
    POINT position{0, 0};  // MoveTo/LineTo, device coordinates
};

// Where drawing lands, resolved at the moment of drawing: DC coordinates (x, y) are pixel
// (x + dx, y + dy), and only pixels inside `clip` are touched.
struct Canvas {
    PixelBuffer* pixels = nullptr;
    int dx = 0;
    int dy = 0;
    IRect clip;
    const Surface* surface = nullptr;  // a window's or the screen's: what is drawn is noted
};

Dc* find_dc(HDC handle);
HDC add_dc(Dc dc);           // selects the stock pen, brush, font and palette
bool remove_dc(HDC handle);  // deselects everything it holds
std::optional<Canvas> canvas_of(const Dc& dc);
std::size_t count_dcs();
// A surface goes away: DCs still aimed at it draw nothing from now on.
void forget_surface(const Surface* surface);

// The selected object's data, or the stock default when the selection is gone.
struct Pen;
struct Brush;
struct Palette;
const Pen& selected_pen(const Dc& dc);
const Brush& selected_brush(const Dc& dc);
const Palette& selected_palette(const Dc& dc);

}  // namespace win16::gdi
