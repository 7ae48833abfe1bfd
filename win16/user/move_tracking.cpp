// Moving a window by its caption with the mouse, or with the arrow keys after the system
// menu's Move, and pressing a caption box. The window itself follows (no outline is drawn).
#include "user/modal_loop.h"
#include "user/nonclient.h"
#include "user/tracking.h"
#include "user/window_manager.h"

namespace win16::user {

namespace {

constexpr int kKeyStep = 8;

bool is_key(const MSG& m) { return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST; }
bool is_mouse(const MSG& m) {
    return (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
           (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONUP);
}

void place(HWND hwnd, const RECT& r, int dx, int dy) {
    MoveWindow(hwnd, r.left + dx, r.top + dy, width(r), height(r), TRUE);
}

// The outer rectangle in the coordinates MoveWindow takes (screen for top-level windows).
RECT placement_rect(const Window& w) { return w.rect; }

}  // namespace

void track_move(HWND hwnd, StartedBy how) {
    Window* w = find(hwnd);
    if (!w) return;
    const RECT start = placement_rect(*w);
    POINT grab;
    GetCursorPos(&grab);
    int dx = 0;
    int dy = 0;
    bool done = false;
    if (how == StartedBy::Mouse) SetCapture(hwnd);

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
                case VK_ESCAPE: dx = dy = 0; done = true; break;
                default: return true;
            }
            place(hwnd, start, dx, dy);
            return true;
        }
        if (is_mouse(msg)) {
            if (how != StartedBy::Mouse) return true;
            if (msg.message == WM_MOUSEMOVE) {
                dx = msg.pt.x - grab.x;
                dy = msg.pt.y - grab.y;
                place(hwnd, start, dx, dy);
            } else if (msg.message == WM_LBUTTONUP) {
                done = true;
            }
            return true;
        }
        return false;
    };
    run_modal_loop(loop);
    if (how == StartedBy::Mouse && GetCapture() == hwnd) ReleaseCapture();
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
        return contains(box_on_window, POINT{static_cast<std::int16_t>(screen.x - o.x),
                                              static_cast<std::int16_t>(screen.y - o.y)});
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
