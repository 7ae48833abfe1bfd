// What the built-in controls share: their per-window state, notifications to the parent,
// and the Windows 3.1 look (colours, 3-D edges, focus rectangles, mnemonic text).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::controls {

// Each control keeps its state beside the window, keyed by handle, until WM_NCDESTROY.
template <class State>
class StateTable {
public:
    State& of(HWND hwnd) { return states_[hwnd.value]; }
    State* find(HWND hwnd) {
        auto it = states_.find(hwnd.value);
        return it == states_.end() ? nullptr : &it->second;
    }
    void forget(HWND hwnd) { states_.erase(hwnd.value); }

private:
    std::map<WORD, State> states_;
};

// A click made for the user (a mnemonic, an arrow key on a radio button): the button acts
// as if it had been pressed and released.
constexpr UINT kClickMessage = 0x00F5;

DWORD window_style(HWND hwnd);
int control_id(HWND hwnd);
std::string window_text(HWND hwnd);
bool has_focus(HWND hwnd);

// The painting messages every control answers alike: WM_PAINT paints it all, so its
// background needs no erasing, and WM_ENABLE repaints it greyed or not. nullopt for others.
template <class Paint>
std::optional<LRESULT> painting_message(HWND hwnd, UINT message, Paint paint) {
    switch (message) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        default: return std::nullopt;
    }
}

// WM_COMMAND to the parent: the control's id, its handle and the notification code.
void notify_parent(HWND control, WORD code);

// --- the look -------------------------------------------------------------------------
COLORREF color(int sys_color_index);
void fill(HDC dc, const RECT& rect, COLORREF c);
void frame(HDC dc, const RECT& rect, COLORREF c);
void hline(HDC dc, int x0, int x1, int y, COLORREF c);  // x1 excluded
void vline(HDC dc, int x, int y0, int y1, COLORREF c);  // y1 excluded
// The dotted rectangle of the focus, drawn by inverting every other pixel.
void draw_focus_rect(HDC dc, const RECT& rect);
// Text with its '&' mnemonic underlined; returns the extent drawn.
RECT draw_label(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF text_color);
bool inside(const RECT& rect, POINT p);
POINT point_of(LPARAM lParam);

}  // namespace win16::controls
