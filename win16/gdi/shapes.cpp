// Rectangles, lines and single pixels.
#include <cstdlib>
#include <optional>

#include "gdi/color.h"
#include "gdi/mapping.h"
#include "gdi/objects.h"
#include "gdi/paint.h"
#include "gdi/raster_ops.h"
#include "gdi/surface.h"

using namespace win16::gdi;

namespace {

constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// Draws one pen point of the given width centred on (x, y).
void pen_point(Canvas& canvas, int x, int y, int width, std::uint32_t value) {
    if (width <= 1) return plot(canvas, x, y, value);
    const int half = width / 2;
    fill(canvas, IRect{x - half, y - half, x - half + width, y - half + width}, value);
}

// Dash patterns of styled pens, in pixels on and off (our own choice of lengths).
bool styled_point_on(int style, int step) {
    switch (style) {
        case PS_DASH: return step % 24 < 18;
        case PS_DOT: return step % 6 < 3;
        default: return true;
    }
}

}  // namespace

// The pen draws inside the rectangle and the right and bottom edges are excluded, as in
// Windows: Rectangle(0, 0, 4, 3) touches columns 0-3 and rows 0-2. Without a pen the
// brush covers one pixel less on the right and at the bottom, as Windows does.
BOOL Rectangle(HDC dc_handle, int left, int top, int right, int bottom) {
    const Dc* dc = find_dc(dc_handle);
    if (!dc) return FALSE;
    auto canvas = canvas_of(*dc);
    if (!canvas) return FALSE;
    const IRect r = device_rect(*dc, left, top, right, bottom);
    const Ink pen = pen_ink(*dc, *canvas);
    const Ink brush = brush_ink(*dc, *canvas);
    if (!pen.visible) {
        if (brush.visible) fill(*canvas, IRect{r.left, r.top, r.right - 1, r.bottom - 1}, brush.value);
        return TRUE;
    }
    const int w = std::max(1, selected_pen(*dc).width);
    if (brush.visible) fill(*canvas, IRect{r.left + w, r.top + w, r.right - w, r.bottom - w}, brush.value);
    if (r.width() <= 2 * w || r.height() <= 2 * w) {
        fill(*canvas, r, pen.value);
        return TRUE;
    }
    fill(*canvas, IRect{r.left, r.top, r.right, r.top + w}, pen.value);
    fill(*canvas, IRect{r.left, r.bottom - w, r.right, r.bottom}, pen.value);
    fill(*canvas, IRect{r.left, r.top + w, r.left + w, r.bottom - w}, pen.value);
    fill(*canvas, IRect{r.right - w, r.top + w, r.right, r.bottom - w}, pen.value);
    return TRUE;
}

int FillRect(HDC dc_handle, const RECT* rect, HBRUSH brush_handle) {
    const Dc* dc = find_dc(dc_handle);
    const Brush* brush = find<Brush>(brush_handle);
    if (!dc || !rect || !brush) return 0;
    auto canvas = canvas_of(*dc);
    if (!canvas) return 0;
    if (!brush->hollow) {
        const std::uint32_t value = device_value(dc, canvas->pixels->format, brush->color);
        fill(*canvas, device_rect(*dc, rect->left, rect->top, rect->right, rect->bottom), value);
    }
    return 1;
}

BOOL PatBlt(HDC dc_handle, int x, int y, int width, int height, DWORD rop) {
    const Dc* dc = find_dc(dc_handle);
    const std::uint8_t rop3 = rop3_of(rop);
    if (!dc || rop_uses_source(rop3)) return FALSE;
    auto canvas = canvas_of(*dc);
    if (!canvas) return FALSE;
    const Ink brush = brush_ink(*dc, *canvas);
    if (!brush.visible && rop_uses_pattern(rop3)) return TRUE;
    const IRect device = device_rect(*dc, x, y, x + width, y + height);
    count_blitted(*canvas, canvas_rect(*canvas, device));
    pattern_op(*canvas, device, brush.value, rop3);
    return TRUE;
}

BOOL MoveTo(HDC dc_handle, int x, int y) {
    Dc* dc = find_dc(dc_handle);
    if (!dc) return FALSE;
    to_device(*dc, x, y);
    dc->position = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return TRUE;
}

// The end point is not drawn, so joined lines touch each pixel once.
BOOL LineTo(HDC dc_handle, int x, int y) {
    Dc* dc = find_dc(dc_handle);
    if (!dc) return FALSE;
    to_device(*dc, x, y);
    int cx = dc->position.x;
    int cy = dc->position.y;
    dc->position = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    auto canvas = canvas_of(*dc);
    if (!canvas) return FALSE;
    const Ink pen = pen_ink(*dc, *canvas);
    if (!pen.visible) return TRUE;
    const Pen& style = selected_pen(*dc);
    const int pen_width = std::max(1, style.width);
    const int half = pen_width > 1 ? pen_width / 2 : 0;
    // The points are noted a run at a time, each run's box widened by the pen (whose points
    // are centred as pen_point centres them): a slanted line's own box would be mostly
    // untouched.
    constexpr int kRun = 32;
    IRect run{cx, cy, cx, cy};
    const auto note_run = [&] {
        note_device_changed(*canvas, IRect{run.left - half, run.top - half, run.right - half + pen_width,
                                           run.bottom - half + pen_width});
    };

    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    int error = dx + dy;
    for (int step = 0; cx != x || cy != y; ++step) {
        if (step % kRun == 0) {
            if (step > 0) note_run();
            run = IRect{cx, cy, cx, cy};
        }
        run = IRect{std::min(run.left, cx), std::min(run.top, cy), std::max(run.right, cx), std::max(run.bottom, cy)};
        if (styled_point_on(style.style, step)) pen_point(*canvas, cx, cy, style.width, pen.value);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
    }
    if (dx != 0 || dy != 0) note_run();
    return TRUE;
}

namespace {

// The pixel a DC's logical point names, when it lies inside the DC's clip.
struct PixelPlace {
    const Dc* dc = nullptr;
    PixelBuffer* pixels = nullptr;
    const Surface* surface = nullptr;
    int x = 0;
    int y = 0;
};

std::optional<PixelPlace> pixel_place(HDC dc_handle, int x, int y) {
    const Dc* dc = find_dc(dc_handle);
    if (!dc) return std::nullopt;
    auto canvas = canvas_of(*dc);
    if (!canvas) return std::nullopt;
    to_device(*dc, x, y);
    const int px = x + canvas->dx;
    const int py = y + canvas->dy;
    const IRect& c = canvas->clip;
    if (px < c.left || px >= c.right || py < c.top || py >= c.bottom) return std::nullopt;
    return PixelPlace{dc, canvas->pixels, canvas->surface, px, py};
}

}  // namespace

COLORREF SetPixel(HDC dc_handle, int x, int y, COLORREF color) {
    const auto place = pixel_place(dc_handle, x, y);
    if (!place) return kInvalidColor;
    const std::uint32_t value = device_value(place->dc, place->pixels->format, color);
    place->pixels->put(place->x, place->y, value);
    if (place->surface) place->surface->note_changed(IRect{place->x, place->y, place->x + 1, place->y + 1});
    return colorref_of(color_of_value(place->pixels->format, value));
}

COLORREF GetPixel(HDC dc_handle, int x, int y) {
    const auto place = pixel_place(dc_handle, x, y);
    if (!place) return kInvalidColor;
    return colorref_of(color_of_value(place->pixels->format, place->pixels->get(place->x, place->y)));
}
