/*
 * Shows text, an icon or a plain rectangle, as chosen by the window's style when it is created.
 * WM_CREATE stores that choice in the window's Static record, and paint switches on it, asking
 * text_format for the layout of text. The text is not in the record but is read from the window at
 * each paint, so a change of text needs only a repaint.
 */
#include "user/controls/static.h"

#include "user/controls/control_common.h"

namespace win16::controls {

namespace {

constexpr int kIconSize = 32;

struct Static {
    DWORD kind = SS_LEFT;
    bool no_prefix = false;
    HICON icon;
};

StateTable<Static> statics;

UINT text_format(const Static& s) {
    UINT format = s.no_prefix ? DT_NOPREFIX : 0;
    switch (s.kind) {
        case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
        case SS_LEFTNOWORDWRAP:
        case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
        default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

// An icon control names its icon in its text; the icon comes from the dialog's module.
void load_named_icon(HWND hwnd, Static& s) {
    // Without a name the icon stays null and paint shows only the background until STM_SETICON
    // supplies one.
    const std::string name = window_text(hwnd);
    if (name.empty()) return;
    const HINSTANCE instance(GetWindowWord(hwnd, GWW_HINSTANCE));
    s.icon = LoadIcon(instance, name.c_str());
    if (s.icon) {
        RECT r;
        GetWindowRect(hwnd, &r);
        // GetWindowRect answers in screen coordinates but MoveWindow places a child in its
        // parent's client coordinates. With the control at 130,90 and the parent's client area at
        // 100,50 on screen, the origin becomes 30,40; unconverted, the control would jump.
        POINT origin{r.left, r.top};
        if (const HWND parent = GetParent(hwnd)) ScreenToClient(parent, &origin);
        MoveWindow(hwnd, origin.x, origin.y, kIconSize, kIconSize, FALSE);
    }
}

void paint(HWND hwnd, const Static& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    switch (s.kind) {
        case SS_ICON:
            fill(dc, client, color(COLOR_WINDOW));
            if (s.icon) DrawIcon(dc, 0, 0, s.icon);
            break;
        case SS_BLACKRECT: fill(dc, client, color(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: fill(dc, client, color(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: fill(dc, client, color(COLOR_WINDOW)); break;
        case SS_BLACKFRAME: frame(dc, client, color(COLOR_WINDOWFRAME)); break;
        default: {
            fill(dc, client, color(COLOR_WINDOW));
            const std::string text = window_text(hwnd);
            const COLORREF ink = IsWindowEnabled(hwnd) ? color(COLOR_WINDOWTEXT) : color(COLOR_GRAYTEXT);
            draw_label(dc, text, client, text_format(s), ink);
            break;
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Static& s = statics.of(hwnd);
    if (const auto painted = painting_message(hwnd, message, [&] { paint(hwnd, s); })) return *painted;
    switch (message) {
        case WM_CREATE: {
            const DWORD style = window_style(hwnd);
            // The low four bits hold one type number, not separate flags. SS_NOPREFIX lies outside
            // them, so 0x83 gives kind 3, SS_ICON, with no_prefix set.
            s.kind = style & 0x0F;
            s.no_prefix = (style & SS_NOPREFIX) != 0;
            if (s.kind == SS_ICON) load_named_icon(hwnd, s);
            return 0;
        }
        case WM_NCDESTROY: statics.forget(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_SETTEXT: {
            // The default handling stores the new text first, so that the repaint finds it.
            const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case STM_GETICON: return s.icon.value;
        case STM_SETICON: {
            // The old icon is handed back and not destroyed, so it remains the caller's to deal
            // with. The window keeps its size.
            const HICON previous = s.icon;
            s.icon = HICON(static_cast<WORD>(wParam));
            InvalidateRect(hwnd, nullptr, FALSE);
            return previous.value;
        }
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win16::controls
