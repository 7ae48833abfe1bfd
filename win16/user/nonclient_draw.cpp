/*
 * Paints solid rectangles, frames built from four of them, and single lines of text. Each call
 * frees its brush or puts back the text settings it changed, so callers can share one device
 * context.
 */
#include "user/nonclient_draw.h"

#include "win16/gdi.h"

namespace win16::user {

void fill(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void outline(HDC dc, const RECT& r, COLORREF color) {
    auto s = [](int v) { return static_cast<std::int16_t>(v); };
    fill(dc, RECT{r.left, r.top, r.right, s(r.top + 1)}, color);
    fill(dc, RECT{r.left, s(r.bottom - 1), r.right, r.bottom}, color);
    fill(dc, RECT{r.left, r.top, s(r.left + 1), r.bottom}, color);
    // The right edge is exclusive, so an r.right of 10 puts this strip on column 9.
    fill(dc, RECT{s(r.right - 1), r.top, r.right, r.bottom}, color);
}

void draw_line_of_text(HDC dc, const RECT& r, const std::string& text, COLORREF color, UINT format) {
    if (text.empty()) return;
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_color = SetTextColor(dc, color);
    // DrawText takes a writable rectangle, hence the copy.
    RECT box = r;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE | DT_VCENTER);
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
}

}  // namespace win16::user
