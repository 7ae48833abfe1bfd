/*
 * Gives the controls their shared access to window data, the WM_COMMAND notification and the
 * drawing primitives. hline, vline and frame all end in fill(), so they share its treatment of
 * empty rectangles.
 */
#include "user/controls/control_common.h"

namespace win16::controls {

DWORD window_style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Sign-extended, so an id word of 0xFFFF is returned as -1.
int control_id(HWND hwnd) { return static_cast<std::int16_t>(GetWindowWord(hwnd, GWW_ID)); }

// Text beyond 511 characters is cut off, as the buffer also holds the terminator.
std::string window_text(HWND hwnd) {
    char buffer[512];
    const int length = GetWindowText(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool has_focus(HWND hwnd) { return GetFocus() == hwnd; }

void notify_parent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (!parent) return;
    // SendMessage returns after the parent has handled the notification, by which time the control
    // may be gone.
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(control_id(control)), MAKELPARAM(control.value, code));
}

COLORREF color(int sys_color_index) { return GetSysColor(sys_color_index); }

// Empty or inverted rectangles draw nothing, so callers can pass the negative sizes that tiny
// controls produce.
void fill(HDC dc, const RECT& rect, COLORREF c) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void hline(HDC dc, int x0, int x1, int y, COLORREF c) {
    const RECT r{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x1),
                 static_cast<std::int16_t>(y + 1)};
    fill(dc, r, c);
}

void vline(HDC dc, int x, int y0, int y1, COLORREF c) {
    const RECT r{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x + 1),
                 static_cast<std::int16_t>(y1)};
    fill(dc, r, c);
}

void frame(HDC dc, const RECT& rect, COLORREF c) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    hline(dc, rect.left, rect.right, rect.top, c);
    hline(dc, rect.left, rect.right, rect.bottom - 1, c);
    vline(dc, rect.left, rect.top, rect.bottom, c);
    vline(dc, rect.right - 1, rect.top, rect.bottom, c);
}

void draw_focus_rect(HDC dc, const RECT& rect) {
    // Inverting twice gives the old pixels back, as DrawFocusRect promised.
    auto invert = [dc](int x, int y) { PatBlt(dc, x, y, 1, 1, DSTINVERT); };
    for (int x = rect.left; x < rect.right; x += 2) {
        invert(x, rect.top);
        invert(x, rect.bottom - 1);
    }
    // Starts two rows down because the loop above has already inverted the top corner; inverting
    // it again would restore it.
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        invert(rect.left, y);
        invert(rect.right - 1, y);
    }
}

RECT draw_label(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF text_color) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text_color);
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and the original
    // still aligns the text.
    RECT measured = rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    return measured;
}

bool inside(const RECT& rect, POINT p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

// The casts keep the sign: during capture, a low word of 0xFFFD means x = -3, left of the client
// area.
POINT point_of(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
}

}  // namespace win16::controls
