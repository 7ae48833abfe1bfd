// DefWindowProc: the defaults of Win16 that programs rely on.
#include <algorithm>
#include <cstring>

#include "user/delivery.h"
#include "user/nonclient.h"
#include "user/wm_state.h"
#include "user/sys_command.h"
#include "user/tracking.h"
#include "user/window_manager.h"
#include "win16/gdi.h"

namespace win16::user {

namespace {

constexpr WORD kColorBrushLimit = 32;  // class brushes given as a system colour index + 1

// Returns 1 when the background was filled and 0 when there is no brush or no device context.
LRESULT erase_background(Window& w, HDC dc) {
    HBRUSH brush = w.window_class ? w.window_class->background : HBRUSH{};
    if (!brush || !dc) return 0;
    RECT r{0, 0, static_cast<std::int16_t>(width(w.client)), static_cast<std::int16_t>(height(w.client))};
    BYTE probe[32];
    // A class brush may be a real GDI handle or a small number. A successful GetObject decides for
    // the handle, even when its value is within the limit.
    bool gdi_brush = GetObject(brush, sizeof probe, probe) != 0;
    if (!gdi_brush && brush.value <= kColorBrushLimit) {
        // The stored number is the colour index plus one, so that zero can mean no brush: 6 stands
        // for index 5, COLOR_WINDOW. This brush is made here and so deleted here; the class's own
        // brush is left alone.
        HBRUSH made = CreateSolidBrush(GetSysColor(brush.value - 1));
        FillRect(dc, &r, made);
        DeleteObject(made);
    } else {
        FillRect(dc, &r, brush);
    }
    return 1;
}

LRESULT set_cursor_default(Window& w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w.hwnd;
    if (is_child_style(w) && w.parent) {
        // The parent has the first say over its children's cursor.
        if (deliver(w.parent, WM_SETCURSOR, wParam, lParam, false)) return TRUE;
    }
    // The parent's procedure may have destroyed this window, so w is no longer used after the
    // delivery.
    Window* again = find(hwnd);
    if (!again) return FALSE;
    // The hit code is signed: HTERROR is -2, and without the cast the low word would read 65534
    // and never match.
    auto hit = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    if (hit == HTCLIENT) {
        if (again->window_class && again->window_class->cursor) {
            SetCursor(again->window_class->cursor);
            return TRUE;
        }
        return FALSE;
    }
    if (hit == HTERROR) {
        // The high word names the mouse message behind the request, so only a button press beeps,
        // not each movement.
        UINT mouse = HIWORD(static_cast<std::uintptr_t>(lParam));
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
    }
    SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
    return TRUE;
}

HWND top_level_handle(HWND hwnd) {
    Window* w = find(hwnd);
    Window* top = w ? top_level_of(w) : nullptr;
    return top ? top->hwnd : HWND{};
}

// alt_alone tracks whether Alt went down and up with nothing between. Alt down sets it, and
// another system key or a WM_KEYDOWN clears it. For Alt, F4 the F4 press clears it, so letting go
// of Alt afterwards does not also open the menu.
LRESULT system_key(Window& w, UINT message, WPARAM vk, LPARAM lParam) {
    WmState& s = wm_state();
    bool alt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
    if (message == WM_SYSKEYDOWN) {
        s.alt_alone = vk == VK_MENU;
        // Bit 29 of lParam tells whether Alt was down. The close goes out as WM_SYSCOMMAND, which
        // gives the program's own procedure the chance to handle it first.
        if (vk == VK_F4 && alt) SendMessage(top_level_handle(w.hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    // WM_SYSKEYUP: Alt released on its own, or F10, asks for the menu.
    bool menu_key = (vk == VK_MENU && s.alt_alone) || vk == VK_F10;
    s.alt_alone = false;
    if (menu_key) SendMessage(top_level_handle(w.hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

LRESULT nc_button_down(Window& w, WPARAM hit, LPARAM screen_point) {
    HWND hwnd = w.hwnd;
    switch (static_cast<LRESULT>(hit)) {
        case HTCAPTION:
            // An icon dragged moves; clicked, it opens its system menu (a second click soon
            // after restores it), as in Windows 3.1.
            if (w.placement == Placement::Minimized) {
                // The drag runs program code, so afterwards the window is asked about through its
                // handle and not through w.
                if (!track_move(hwnd, StartedBy::Mouse) && IsIconic(hwnd)) {
                    SendMessage(hwnd, WM_SYSCOMMAND, kScMouseMenu | HTSYSMENU, 0);
                }
                return 0;
            }
            // The low four bits of a system command are free for the hit code, so SC_MOVE, 0xF010,
            // with HTCAPTION, 2, is sent as 0xF012.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            return 0;
        case HTSYSMENU: SendMessage(hwnd, WM_SYSCOMMAND, kScMouseMenu | HTSYSMENU, 0); return 0;
        case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, kScMouseMenu | HTMENU, screen_point); return 0;
        case HTMINBUTTON:
            if (track_box_press(hwnd, minimize_box_rect(w))) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return 0;
        default: return 0;
    }
}

LRESULT nc_double_click(Window& w, WPARAM hit, LPARAM screen_point) {
    // A second click soon after the first on the minimise box is a click of its own.
    if (static_cast<LRESULT>(hit) == HTMINBUTTON) return nc_button_down(w, hit, screen_point);
    // A double click on the system menu box closes the window; on a caption it acts only for an
    // icon, which it restores.
    if (static_cast<LRESULT>(hit) == HTSYSMENU) {
        SendMessage(w.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (static_cast<LRESULT>(hit) == HTCAPTION && w.placement == Placement::Minimized) {
        SendMessage(w.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    return 0;
}

// The size includes the terminating zero: "Hello" with size 5 is stored as "Hell" and 4 is
// returned. The early return for size 0 also keeps the subtraction from wrapping to a huge length.
LRESULT get_text(const Window& w, WPARAM size, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0) return 0;
    std::size_t n = std::min<std::size_t>(w.title.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, w.title.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

}  // namespace

}  // namespace win16::user

using namespace win16::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || w->foreign) return 0;
    switch (message) {
        case WM_NCCREATE: return TRUE;
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return 0;
            // client_area_for works from the width and height alone, so its answer is relative to
            // the window's corner and is moved back to the rectangle's position below. A minimised
            // window uses the icon's area instead.
            RECT client = client_area_for(frame_parts(w->style, w->ex_style, static_cast<bool>(w->menu)), width(*r),
                                          height(*r));
            if (w->placement == Placement::Minimized) client = icon_area(width(*r));
            *r = offset(client, r->left, r->top);
            return 0;
        }
        case WM_NCHITTEST:
            // Screen coordinates can be negative, left of or above the origin. The signed cast
            // reads 0xFFFF as -1 instead of 65535.
            return hit_test(*w, POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                      static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))});
        case WM_NCPAINT: paint_nonclient(hwnd); return 0;
        case WM_NCACTIVATE:
            w->nc_active = wParam != FALSE;
            paint_nonclient(hwnd);
            return TRUE;
        case WM_ACTIVATE:
            // Activation brings the keyboard focus along, except for an icon.
            if (wParam != WA_INACTIVE && w->placement != Placement::Minimized) SetFocus(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            if (is_child_style(*w) && w->parent) {
                // Any nonzero answer from the parent stands; zero falls through to MA_ACTIVATE.
                if (LRESULT r = deliver(w->parent, WM_MOUSEACTIVATE, wParam, lParam, false)) return r;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR: return set_cursor_default(*w, wParam, lParam);
        case WM_SETTEXT:
            w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (really_visible(*w)) paint_nonclient(hwnd);
            return TRUE;
        case WM_GETTEXT: return get_text(*w, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->title.size());
        case WM_PAINT: {
            // The empty BeginPaint and EndPaint pair marks the window as painted; without it
            // WM_PAINT would keep coming back.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return erase_background(*w, HDC(wParam));
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_QUERYENDSESSION:
        // TRUE agrees to both questions: the session may end, and the icon may be opened.
        case WM_QUERYOPEN: return TRUE;
        case WM_SYSCOMMAND: return sys_command(hwnd, wParam, lParam);
        case WM_NCLBUTTONDOWN: return nc_button_down(*w, wParam, lParam);
        case WM_NCLBUTTONDBLCLK: return nc_double_click(*w, wParam, lParam);
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: return system_key(*w, message, wParam, lParam);
        case WM_KEYDOWN: wm_state().alt_alone = false; return 0;
        case WM_SYSCHAR:
            // Enter on an icon restores it. Any other system character goes to the top-level
            // window as SC_KEYMENU, with the character in lParam to pick the menu.
            if (wParam == VK_RETURN && w->placement == Placement::Minimized) {
                SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                return 0;
            }
            SendMessage(top_level_handle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            return 0;
        case WM_CTLCOLOR: {
            HDC dc = HDC(wParam);
            // The colours are set on the caller's device context, and the brush returned below is
            // for the background.
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            // A stock brush in the window colour: nothing for the caller to delete.
            return static_cast<LRESULT>(GetStockObject(WHITE_BRUSH).value);
        }
        default: return 0;
    }
}

// Makes no sound here: it counts the call in the shared state and ignores the beep type.
void MessageBeep(UINT) { ++wm_state().beeps; }
