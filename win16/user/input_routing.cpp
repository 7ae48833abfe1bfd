// Input from the host becomes messages: keys go to the focus window (or, with no focus, to
// the active window as system keys), the mouse to the capture window or the window under
// the pointer. Disabled windows get none. Routing happens when the input arrives.
#include <cstdlib>

#include "user/delivery.h"
#include "user/keyboard_chars.h"
#include "user/wm_state.h"
#include "user/window_manager.h"
#include "win16/inspect.h"

namespace win16::user {

namespace {

// Counted on each axis separately and inclusive: a second press 4 pixels off in both x and y still
// pairs.
constexpr int kDoubleClickDistance = 4;

// Packs the key details that a key message carries in its LPARAM. A first press of key 0x41
// without Alt gives 0x00410001, and its release gives 0xC0410001, because a release always reports
// the key as previously down.
LPARAM key_lparam(WORD vk, bool alt, bool was_down, bool up) {
    DWORD l = 1;                               // repeat count
    l |= static_cast<DWORD>(vk & 0xFF) << 16;  // stands in for the scan code
    if (alt) l |= 1u << 29;                    // context code
    if (was_down || up) l |= 1u << 30;         // previous key state
    if (up) l |= 1u << 31;                     // transition state
    return static_cast<LPARAM>(l);
}

// Key state is updated before a target is sought, so it stays right even when no window can take
// the key.
void route_key(const host::InputEvent& e) {
    WmState& s = wm_state();
    bool down = e.kind == host::InputKind::KeyDown;
    WORD vk = e.vk & 0xFF;
    // Read before the table is overwritten: this is what tells a repeated key-down from a first
    // press.
    bool was_down = s.keys_down[vk];
    s.keys_down[vk] = down;
    // The modifiers follow the flags sent with each event, so a Shift, Control or Alt change that
    // never arrived as a key of its own is still picked up.
    s.keys_down[VK_SHIFT] = e.shift || (vk == VK_SHIFT && down);
    s.keys_down[VK_CONTROL] = e.control || (vk == VK_CONTROL && down);
    s.keys_down[VK_MENU] = e.alt || (vk == VK_MENU && down);

    // Alt together with Control is left as an ordinary key, since that is how AltGr combinations
    // appear. F10 and Alt itself are system keys with or without other modifiers.
    bool system = (e.alt && !e.control) || vk == VK_F10 || vk == VK_MENU;
    HWND target = s.focus;
    if (!target) {
        // With no focus (the active window minimised), the active window gets system keys.
        target = s.active;
        system = true;
    }
    Window* w = find(target);
    if (!w || w->foreign || !really_enabled(*w)) return;
    WORD character = down ? key_character(vk, e.ch, e.typed_by_layout, KeyModifiers{e.shift, e.control}) : 0;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    queue_input(target, message, vk, key_lparam(vk, e.alt, was_down, !down), character);
}

// Handles characters that arrive without a key. With no virtual key to report, the LPARAM has zero
// in the scan code bits, and only the low byte of the character is sent.
void route_char(const host::InputEvent& e) {
    WmState& s = wm_state();
    HWND target = s.focus ? s.focus : s.active;
    Window* w = find(target);
    if (!w || w->foreign || !really_enabled(*w) || e.ch == 0) return;
    UINT message = (e.alt || !s.focus) ? WM_SYSCHAR : WM_CHAR;
    queue_input(target, message, static_cast<BYTE>(e.ch), key_lparam(0, e.alt, false, false));
}

// Only the size is taken from the window's rect. The position comes from window_origin_on_screen,
// so children and top-level windows are tested alike in screen coordinates.
bool point_in_window(const Window& w, POINT pt) {
    POINT o = window_origin_on_screen(w);
    RECT r{o.x, o.y, static_cast<std::int16_t>(o.x + width(w.rect)), static_cast<std::int16_t>(o.y + height(w.rect))};
    return contains(r, pt);
}

// Reads the table as it stands now. inject_input records the button before routing it, so a left
// press includes MK_LBUTTON and its release does not.
WPARAM button_state(const WmState& s) {
    WPARAM k = 0;
    if (s.keys_down[VK_LBUTTON]) k |= MK_LBUTTON;
    if (s.keys_down[VK_RBUTTON]) k |= MK_RBUTTON;
    if (s.keys_down[VK_MBUTTON]) k |= MK_MBUTTON;
    if (s.keys_down[VK_SHIFT]) k |= MK_SHIFT;
    if (s.keys_down[VK_CONTROL]) k |= MK_CONTROL;
    return k;
}

UINT button_message(host::MouseButton b, bool down) {
    switch (b) {
        case host::MouseButton::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case host::MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case host::MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_LBUTTONDOWN;
}

WORD button_key(host::MouseButton b) {
    switch (b) {
        case host::MouseButton::Left: return VK_LBUTTON;
        case host::MouseButton::Right: return VK_RBUTTON;
        case host::MouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

// A second press of the same button on the same window, soon and near enough.
bool is_double_click(WmState& s, HWND target, UINT message, POINT pt) {
    // Also records the press, so it must be called once per press. Both client and frame presses
    // are recorded under the client-area message.
    const ButtonClick& last = s.last_click;
    bool dbl = last.hwnd == target && last.message == message && now() - last.time <= GetDoubleClickTime() &&
               std::abs(pt.x - last.pt.x) <= kDoubleClickDistance && std::abs(pt.y - last.pt.y) <= kDoubleClickDistance;
    if (dbl)
        s.last_click = ButtonClick{};
    else
        s.last_click = ButtonClick{message, target, now(), pt};
    return dbl;
}

// Finds the target, lets it hit-test, activate and set the cursor, then queues the message. The
// deliver calls run window code at once, and that code may destroy windows, so the target is
// looked up again after them. With the mouse captured, all of those steps are skipped and the hit
// stays HTCLIENT, even outside the window.
void route_mouse(UINT client_message, POINT pt) {
    WmState& s = wm_state();
    HWND target;
    LRESULT hit = HTCLIENT;
    bool captured = static_cast<bool>(s.capture);
    if (captured) {
        target = s.capture;
    } else {
        target = WindowFromPoint(pt);
        Window* w = find(target);
        if (!w) {
            // Over the desktop the cursor is the arrow.
            if (client_message == WM_MOUSEMOVE) SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
            return;
        }
        // WindowFromPoint can still return a disabled window, such as a disabled top-level one, so
        // this check is needed.
        if (!really_enabled(*w)) return;
        hit = deliver(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), false);
        // These answers mean the window does not claim the point: it may set the cursor, but no
        // mouse message is queued.
        if (hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) {
            deliver(target, WM_SETCURSOR, target.value,
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client_message)), false);
            return;
        }
    }
    bool press = client_message == WM_LBUTTONDOWN || client_message == WM_RBUTTONDOWN ||
                 client_message == WM_MBUTTONDOWN;
    // The window under the pointer is asked before its top-level window is activated, and only if
    // that one is not active already.
    if (press && !captured) {
        Window* w = find(target);
        Window* top = w ? top_level_of(w) : nullptr;
        if (top && top->hwnd != s.active) {
            LRESULT r = deliver(target, WM_MOUSEACTIVATE, top->hwnd.value,
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client_message)), false);
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
                if ((top = find(top->hwnd))) activate(top, WA_CLICKACTIVE);
            }
            // The two "eat" answers drop the press. MA_NOACTIVATE leaves the active window alone
            // but lets the press through.
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
        }
    }
    if (!find(target)) return;
    if (!captured)
        deliver(target, WM_SETCURSOR, target.value,
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(client_message)), false);
    Window* w = find(target);
    if (!w) return;

    UINT message = client_message;
    if (hit == HTCLIENT) {
        // The double-click test comes before the class style test so that each client press is
        // recorded, whatever the class. The step from down to double-click is 2 for each button:
        // 0x201 becomes 0x203, and 0x204 becomes 0x206.
        if (press && is_double_click(s, target, client_message, pt) && w->window_class &&
            (w->window_class->style & CS_DBLCLKS))
            message = client_message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
        // Client messages carry client coordinates. Under capture these can be negative: 3 pixels
        // left of the client area is sent as 0xFFFD, which the receiver must read as signed.
        POINT c = client_origin_on_screen(*w);
        queue_input(target, message, button_state(s),
                    MAKELPARAM(static_cast<WORD>(pt.x - c.x), static_cast<WORD>(pt.y - c.y)));
        return;
    }
    // Frame messages run parallel to the client ones, so a shift is enough: 0x201 becomes 0xA1.
    // They carry the hit code and screen coordinates instead of button state and client
    // coordinates.
    message = client_message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    // Double clicks on the frame and caption come whatever the class style says.
    if (press && is_double_click(s, target, client_message, pt)) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    queue_input(target, message, static_cast<WPARAM>(hit),
                MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

}  // namespace

// Entry point for host input. Keys and characters go straight to their routers. A mouse event
// first refreshes the modifiers, then makes any move, then its button message, so a window hears
// of the new position before the press there.
void inject_input(const host::InputEvent& e) {
    WmState& s = wm_state();
    switch (e.kind) {
        case host::InputKind::KeyDown:
        case host::InputKind::KeyUp: route_key(e); return;
        case host::InputKind::Char: route_char(e); return;
        case host::InputKind::MouseMove:
        case host::InputKind::ButtonDown:
        case host::InputKind::ButtonUp: break;
    }
    s.keys_down[VK_SHIFT] = e.shift;
    s.keys_down[VK_CONTROL] = e.control;
    // Only a real change of position makes WM_MOUSEMOVE; a click elsewhere moves first.
    if (e.pt.x != s.cursor.pos.x || e.pt.y != s.cursor.pos.y) {
        // Stored before routing, so code run by the move already sees the new position.
        s.cursor.pos = e.pt;
        route_mouse(WM_MOUSEMOVE, e.pt);
    }
    if (e.kind == host::InputKind::MouseMove) return;
    bool down = e.kind == host::InputKind::ButtonDown;
    // Must precede route_mouse, which builds the message's button flags from this table.
    s.keys_down[button_key(e.button)] = down;
    route_mouse(button_message(e.button, down), e.pt);
}

}  // namespace win16::user

using namespace win16::user;

// Takes the first window in z_order() that is visible, not foreign and holds the point, then goes
// down one level of children at a time. An empty handle means the desktop.
HWND WindowFromPoint(POINT pt) {
    for (HWND h : z_order()) {
        Window* w = find(h);
        if (!w || w->foreign || !(w->style & WS_VISIBLE) || !point_in_window(*w, pt)) continue;
        // Descend into the child under the point; a disabled child leaves the click to its parent.
        for (;;) {
            // Children are searched only inside the client area, so a point on the frame, or on a
            // minimised window, belongs to the window itself.
            if (w->placement == Placement::Minimized || !contains(client_rect_on_screen(*w), pt)) return w->hwnd;
            Window* hit = nullptr;
            for (HWND c : w->children) {
                Window* cw = find(c);
                if (!cw || !(cw->style & WS_VISIBLE) || !point_in_window(*cw, pt)) continue;
                // A child that answers HTTRANSPARENT (a group box) leaves the point to the
                // siblings beneath it.
                const LPARAM at = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
                // A disabled child is not asked, and it still ends the search, so the click goes
                // to the parent and not to a sibling beneath.
                if (!(cw->style & WS_DISABLED) && deliver(c, WM_NCHITTEST, 0, at, false) == HTTRANSPARENT) continue;
                // Looked up again because the hit-test ran the child's code. If the child is gone,
                // the parent is returned.
                hit = find(c);
                break;
            }
            if (!hit || (hit->style & WS_DISABLED)) return w->hwnd;
            w = hit;
        }
    }
    return HWND{};
}

// Reads keys_read, a separate table from the keys_down that routing writes. A pressed key gives
// 0x8000, which is negative as a 16-bit value; the low toggle bit is never set. Codes outside 0 to
// 255 count as up.
std::int16_t GetKeyState(int vk) {
    if (vk < 0 || vk > 0xFF) return 0;
    return wm_state().keys_read[static_cast<std::size_t>(vk)] ? static_cast<std::int16_t>(0x8000) : 0;
}

// In milliseconds. is_double_click compares inclusively, so a gap of exactly 500 still pairs.
UINT GetDoubleClickTime() { return 500; }
