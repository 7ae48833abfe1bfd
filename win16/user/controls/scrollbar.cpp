/*
 * Turns mouse presses and arrow keys on a pair of arrow buttons into WM_VSCROLL or WM_HSCROLL
 * messages for the parent window. The per-window record in bars gets its direction at WM_CREATE
 * and is dropped at WM_NCDESTROY. Input goes through press, which marks an arrow and sends a line
 * code, and later through release, which clears the mark and sends SB_ENDSCROLL. While the mouse
 * button is down a timer adds further line codes. No scroll position is kept here, and painting
 * depends only on the record, the client size, the enabled state and the focus.
 */
#include "user/controls/scrollbar.h"

#include <algorithm>

#include "user/controls/control_common.h"
#include "user/controls/scroll_paint.h"

namespace win16::controls {

namespace {

constexpr UINT kRepeatTimer = 1;
// Milliseconds before the first repeat; WM_TIMER then sets the same timer again with the shorter
// kRepeatInterval.
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 100;

enum class Arrow { None, First, Second };  // up or left, down or right

// mouse_held and key_held record which input began a press, so that button-up, key-up and loss of
// focus send SB_ENDSCROLL only when there is a press to end.
struct ScrollBar {
    bool vertical = true;
    Arrow pressed = Arrow::None;
    bool mouse_held = false;
    bool key_held = false;
    // True while the timer from a mouse press is running. Key presses start no timer, so release
    // has nothing to kill for them.
    bool repeating = false;
};

StateTable<ScrollBar> bars;

struct Arrows {
    RECT first;
    RECT second;
};

// Both rectangles start as the whole client area and then have one edge moved in. The limit of
// half the length keeps them from overlapping: a bar 100 high gives two arrows of 16 and a track
// of 68, one 20 high gives two of 10 and no track.
Arrows arrows_of(HWND hwnd, const ScrollBar& sb) {
    RECT c;
    GetClientRect(hwnd, &c);
    Arrows a{c, c};
    if (sb.vertical) {
        const int h = std::min<int>(kScrollWidth, (c.bottom - c.top) / 2);
        a.first.bottom = static_cast<std::int16_t>(c.top + h);
        a.second.top = static_cast<std::int16_t>(c.bottom - h);
    } else {
        const int w = std::min<int>(kScrollWidth, (c.right - c.left) / 2);
        a.first.right = static_cast<std::int16_t>(c.left + w);
        a.second.left = static_cast<std::int16_t>(c.right - w);
    }
    return a;
}

// WM_VSCROLL or WM_HSCROLL to the parent, with the bar's handle in the high word of lParam.
void send_scroll(HWND hwnd, const ScrollBar& sb, WPARAM code) {
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessage(parent, sb.vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(0, hwnd.value));
}

// The same two codes serve both directions; the message itself tells the parent which axis is
// meant.
WPARAM line_code(Arrow arrow) { return arrow == Arrow::First ? SB_LINEUP : SB_LINEDOWN; }

void press(HWND hwnd, ScrollBar& sb, Arrow arrow) {
    sb.pressed = arrow;
    InvalidateRect(hwnd, nullptr, FALSE);
    send_scroll(hwnd, sb, line_code(arrow));
}

// The timer is stopped and the arrow cleared before the parent hears SB_ENDSCROLL. A WM_TIMER
// handled after that finds no pressed arrow and sends nothing.
void release(HWND hwnd, ScrollBar& sb) {
    if (sb.repeating) {
        KillTimer(hwnd, kRepeatTimer);
        sb.repeating = false;
    }
    sb.pressed = Arrow::None;
    InvalidateRect(hwnd, nullptr, FALSE);
    send_scroll(hwnd, sb, SB_ENDSCROLL);
}

void paint(HWND hwnd, const ScrollBar& sb) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    const Arrows a = arrows_of(hwnd, sb);
    RECT track = c;
    if (sb.vertical) {
        track.top = a.first.bottom;
        track.bottom = a.second.top;
    } else {
        track.left = a.first.right;
        track.right = a.second.left;
    }
    if (track.bottom > track.top && track.right > track.left) paint_track(dc, track);
    paint_arrow(dc, a.first, true, sb.pressed == Arrow::First, enabled);
    paint_arrow(dc, a.second, false, sb.pressed == Arrow::Second, enabled);
    if (has_focus(hwnd)) {
        const RECT inner{static_cast<std::int16_t>(c.left + 2), static_cast<std::int16_t>(c.top + 2),
                         static_cast<std::int16_t>(c.right - 2), static_cast<std::int16_t>(c.bottom - 2)};
        draw_focus_rect(dc, inner);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK scrollbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollBar& sb = bars.of(hwnd);
    if (const auto painted = painting_message(hwnd, message, [&] { paint(hwnd, sb); })) return *painted;
    switch (message) {
        case WM_CREATE: sb.vertical = (window_style(hwnd) & SBS_VERT) != 0; return 0;
        case WM_NCDESTROY: bars.forget(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
        // Asks the dialog manager to leave the arrow keys to this control instead of using them to
        // move the focus.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_KILLFOCUS:
            // Once the focus is gone the key-up goes to another window, so a press begun by a key
            // has to end here.
            if (sb.key_held) {
                sb.key_held = false;
                release(hwnd, sb);
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second of two quick clicks arrives as a double click; handling it as
        // a press keeps fast clicking from losing every other line.
        case WM_LBUTTONDBLCLK: {
            const POINT p = point_of(lParam);
            const Arrows a = arrows_of(hwnd, sb);
            const Arrow arrow = inside(a.first, p) ? Arrow::First : inside(a.second, p) ? Arrow::Second : Arrow::None;
            if (arrow == Arrow::None) return 0;
            if (window_style(hwnd) & WS_TABSTOP) SetFocus(hwnd);
            // Capture brings the button-up here even when the pointer has left the bar; without it
            // the arrow could stay down and go on repeating.
            SetCapture(hwnd);
            sb.mouse_held = true;
            press(hwnd, sb, arrow);
            sb.repeating = SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr) != 0;
            return 0;
        }
        case WM_TIMER:
            // Held down: the arrow repeats, first after a pause, then faster.
            if (sb.pressed != Arrow::None && sb.mouse_held) {
                send_scroll(hwnd, sb, line_code(sb.pressed));
                SetTimer(hwnd, kRepeatTimer, kRepeatInterval, nullptr);
            }
            return 0;
        case WM_LBUTTONUP:
            if (sb.mouse_held) {
                sb.mouse_held = false;
                ReleaseCapture();
                release(hwnd, sb);
            }
            return 0;
        case WM_KEYDOWN: {
            const bool first = sb.vertical ? wParam == VK_UP : wParam == VK_LEFT;
            const bool second = sb.vertical ? wParam == VK_DOWN : wParam == VK_RIGHT;
            if (!first && !second) return DefWindowProc(hwnd, message, wParam, lParam);
            // A held key repeats through further WM_KEYDOWN messages, each sending one more line,
            // and the key-up sends a single SB_ENDSCROLL.
            sb.key_held = true;
            press(hwnd, sb, first ? Arrow::First : Arrow::Second);
            return 0;
        }
        case WM_KEYUP:
            if (sb.key_held) {
                sb.key_held = false;
                release(hwnd, sb);
                return 0;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win16::controls
