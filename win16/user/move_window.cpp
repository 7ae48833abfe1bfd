// MoveWindow and the window and client rectangles.
#include "user/delivery.h"
#include "user/nonclient.h"
#include "user/window_manager.h"

namespace win16::user {

// Returns at once when neither place nor size changes, so no messages go out. Otherwise the new
// rectangles are stored before WM_MOVE and then WM_SIZE are delivered, and a handler that asks for
// them sees the new ones.
void set_window_rect(Window& target, const RECT& outer, bool repaint) {
    HWND hwnd = target.hwnd;
    RECT old = target.rect;
    bool moved = old.left != outer.left || old.top != outer.top;
    bool resized = width(old) != width(outer) || height(old) != height(outer);
    if (!moved && !resized) return;
    bool visible_child = is_child_style(target) && really_visible(target);
    // Done while the window still has its old rectangle, so that the parent repaints the area
    // being left; the same call further down covers the new place.
    if (visible_child) invalidate_parent_area(target);
    target.rect = outer;
    update_client_area(target);
    fit_surface(target);
    if (moved) {
        // WM_MOVE reports the client area's corner: an outer left of 100 with a frame of 4 gives
        // 104.
        deliver(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(outer.left + target.client.left),
                           static_cast<WORD>(outer.top + target.client.top)),
                false);
    }
    // Handling WM_MOVE may destroy the window and leave `target` dangling, so from here on it is
    // looked up afresh by its handle.
    Window* w = find(hwnd);
    if (w && resized) {
        deliver(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(width(w->client)), static_cast<WORD>(height(w->client))), false);
        w = find(hwnd);
    }
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (visible_child) invalidate_parent_area(*w);
    // A top-level window keeps its pixels on its own surface when it only moves.
    if (repaint || resized || is_child_style(*w)) invalidate_all(*w);
}

}  // namespace win16::user

using namespace win16::user;

// A negative size is taken as zero, since the far edges are formed by adding it to x and y.
void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    Window* w = find(hwnd);
    if (!w || w->foreign) return;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    RECT outer{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + cx),
               static_cast<std::int16_t>(y + cy)};
    if (w->placement == Placement::Minimized) {
        // A minimised window stays in its icon slot and comes back at the new place.
        w->normal_rect = outer;
        return;
    }
    set_window_rect(*w, outer, repaint != FALSE);
}

void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Window* w = find(hwnd);
    *rect = RECT{0, 0, 0, 0};
    if (!w) return;
    rect->right = static_cast<std::int16_t>(width(w->client));
    rect->bottom = static_cast<std::int16_t>(height(w->client));
}

// The corner comes from the window's place on the screen and only the size from its stored
// rectangle; an unknown handle gives an empty rectangle.
void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Window* w = find(hwnd);
    *rect = RECT{0, 0, 0, 0};
    if (!w) return;
    POINT o = window_origin_on_screen(*w);
    *rect = RECT{o.x, o.y, static_cast<std::int16_t>(o.x + width(w->rect)),
                 static_cast<std::int16_t>(o.y + height(w->rect))};
}

// The point stays as it was when the window is unknown.
void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point) return;
    POINT o = client_origin_on_screen(*w);
    point->x = static_cast<std::int16_t>(point->x + o.x);
    point->y = static_cast<std::int16_t>(point->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point) return;
    POINT o = client_origin_on_screen(*w);
    point->x = static_cast<std::int16_t>(point->x - o.x);
    point->y = static_cast<std::int16_t>(point->y - o.y);
}
