// Moving a window by its caption with the mouse, or with the arrow keys after the system
// menu's Move, and pressing a caption box. An outline shows where the window would go; the
// window moves there when the move ends, as in Windows 3.1.
#include "user/modal_loop.h"
#include "user/nonclient.h"
#include "user/tracking.h"
#include "user/window_manager.h"
#include "user/wm_state.h"

namespace win16::user {

namespace {

constexpr int kKeyStep = 8;

bool is_key(const MSG& m) { return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST; }
bool is_mouse(const MSG& m) {
    return (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
           (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONUP);
}

// The outer rectangle in the coordinates MoveWindow takes (screen for top-level windows).
RECT placement_rect(const Window& w) { return w.rect; }

RECT screen_rect(const Window& w) {
    const POINT o = window_origin_on_screen(w);
    return offset(RECT{0, 0, static_cast<std::int16_t>(width(w.rect)), static_cast<std::int16_t>(height(w.rect))}, o.x,
                  o.y);
}

}  // namespace

bool track_move(HWND hwnd, StartedBy how) {
    Window* w = find(hwnd);
    if (!w) return false;
    const RECT start = placement_rect(*w);
    const RECT start_on_screen = screen_rect(*w);
    POINT grab;
    GetCursorPos(&grab);
    int dx = 0;
    int dy = 0;
    bool done = false;
    const auto show_outline = [&] { wm_state().drag_outline = offset(start_on_screen, dx, dy); };
    if (how == StartedBy::Mouse) {
        SetCapture(hwnd);
    } else {
        show_outline();
    }

    ModalLoop loop;
    loop.finished = [&] { return done || !IsWindow(hwnd); };
    loop.filter = [&](MSG& msg) {
        if (is_key(msg)) {
            if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return true;
            switch (msg.wParam) {
                case VK_LEFT: dx -= kKeyStep; break;
                case VK_RIGHT: dx += kKeyStep; break;
                case VK_UP: dy -= kKeyStep; break;
                case VK_DOWN: dy += kKeyStep; break;
                case VK_RETURN: done = true; return true;
                case VK_ESCAPE:
                    dx = dy = 0;
                    done = true;
                    return true;
                default: return true;
            }
            show_outline();
            return true;
        }
        if (is_mouse(msg)) {
            if (how != StartedBy::Mouse) return true;
            if (msg.message == WM_MOUSEMOVE) {
                dx = msg.pt.x - grab.x;
                dy = msg.pt.y - grab.y;
                show_outline();
            } else if (msg.message == WM_LBUTTONUP) {
                done = true;
            }
            return true;
        }
        return false;
    };
    run_modal_loop(loop);
    wm_state().drag_outline.reset();
    if (how == StartedBy::Mouse && GetCapture() == hwnd) ReleaseCapture();
    if ((dx == 0 && dy == 0) || !(w = find(hwnd))) return false;
    const RECT to = offset(start, dx, dy);
    // An icon dragged goes where it was dropped (MoveWindow would place the restored window).
    if (w->placement == Placement::Minimized) {
        set_window_rect(*w, to, true);
    } else {
        MoveWindow(hwnd, to.left, to.top, width(to), height(to), TRUE);
    }
    return true;
}

// The box shows pressed while the button holds it and the pointer is over it, as a push
// button does.
void show_box_pressed(HWND hwnd, bool pressed) {
    Window* w = find(hwnd);
    if (!w || w->minimize_box_down == pressed) return;
    w->minimize_box_down = pressed;
    paint_nonclient(hwnd);
}

bool track_box_press(HWND hwnd, const RECT& box_on_window) {
    if (!find(hwnd)) return false;
    bool done = false;
    bool inside = true;
    const auto over_box = [&](POINT screen) {
        Window* w = find(hwnd);
        if (!w) return false;
        POINT o = window_origin_on_screen(*w);
        return contains(box_on_window,
                        POINT{static_cast<std::int16_t>(screen.x - o.x), static_cast<std::int16_t>(screen.y - o.y)});
    };
    SetCapture(hwnd);
    show_box_pressed(hwnd, true);
    ModalLoop loop;
    loop.finished = [&] { return done || !IsWindow(hwnd); };
    loop.filter = [&](MSG& msg) {
        if (is_key(msg)) return true;
        if (!is_mouse(msg)) return false;
        inside = over_box(msg.pt);
        // A release reported before the capture took hold came to the frame.
        done = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
        show_box_pressed(hwnd, inside && !done);
        return true;
    };
    run_modal_loop(loop);
    show_box_pressed(hwnd, false);
    if (GetCapture() == hwnd) ReleaseCapture();
    return inside;
}

}  // namespace win16::user
