// The update area of each window: InvalidateRect and ValidateRect, UpdateWindow, and which
// window the queue hands WM_PAINT to (a parent before its children).
#include "user/delivery.h"
#include "user/nonclient.h"
#include "user/wm_state.h"
#include "user/window_manager.h"

namespace win16::user {

namespace {

RECT whole_client(const Window& w) {
    return RECT{0, 0, static_cast<std::int16_t>(width(w.client)), static_cast<std::int16_t>(height(w.client))};
}

// Windows draws a class icon for a minimised window itself; the program paints nothing.
bool paints_itself_when_minimized(const Window& w) {
    return !(w.placement == Placement::Minimized && w.window_class && w.window_class->icon);
}

// Invalidates `rect` (client coordinates of w) and, unless w clips its children, the
// part of it each child covers.
void invalidate_tree(Window& w, const RECT& rect, bool erase) {
    invalidate(w, &rect, erase);
    if (w.style & WS_CLIPCHILDREN) return;
    for (HWND c : w.children) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT child_client = offset(rect, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
        RECT inside;
        if (intersect(child_client, whole_client(*cw), &inside)) invalidate_tree(*cw, inside, erase);
    }
}

HWND first_needing_paint(HWND hwnd, HWND filter) {
    Window* w = find(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || w->foreign) return HWND{};
    if (w->update.pending && (!filter || filter == hwnd)) return hwnd;
    for (HWND c : w->children) {
        if (HWND h = first_needing_paint(c, filter)) return h;
    }
    return HWND{};
}

void update_now(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !really_visible(*w)) return;
    if (w->update.pending) deliver(hwnd, WM_PAINT, 0, 0, false);
    if (!(w = find(hwnd))) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) update_now(c);
}

}  // namespace

void invalidate(Window& w, const RECT* client_rect, bool erase) {
    if (w.foreign || !paints_itself_when_minimized(w)) return;
    RECT area = whole_client(w);
    if (client_rect && !intersect(*client_rect, area, &area)) return;
    if (is_empty(area)) return;
    w.update.rect = w.update.pending ? unite(w.update.rect, area) : area;
    w.update.pending = true;
    w.update.erase = w.update.erase || erase;
}

void invalidate_all(Window& w) {
    HWND hwnd = w.hwnd;
    if (!really_visible(w)) return;
    invalidate(w, nullptr, true);
    if (is_child_style(w)) {
        // A child's frame lies on its parent's pixels: it is drawn after the parent paints.
        w.update.frame = true;
        w.update.pending = true;
    } else {
        deliver(hwnd, WM_NCPAINT, 1, 0, false);
    }
    Window* again = find(hwnd);
    if (!again) return;
    std::vector<HWND> kids = again->children;
    for (HWND c : kids) {
        if (Window* cw = find(c); cw && (cw->style & WS_VISIBLE)) invalidate_all(*cw);
    }
}

void invalidate_parent_area(const Window& w) {
    Window* parent = find(w.parent);
    if (!parent || !is_child_style(w)) return;
    invalidate_tree(*parent, w.rect, true);
}

HWND window_needing_paint(HWND filter) {
    for (HWND h : z_order()) {
        if (HWND found = first_needing_paint(h, filter)) return found;
    }
    return HWND{};
}

}  // namespace win16::user

using namespace win16::user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // The whole screen: every top-level window.
        for (HWND h : z_order()) {
            if (Window* w = find(h)) invalidate_tree(*w, whole_client(*w), erase != FALSE);
        }
        return;
    }
    Window* w = find(hwnd);
    if (!w) return;
    invalidate_tree(*w, rect ? *rect : whole_client(*w), erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find(hwnd);
    if (!w || !w->update.pending) return;
    // The update area is one rectangle: it goes when the validated rectangle covers it.
    RECT inside;
    if (!rect || (intersect(*rect, w->update.rect, &inside) && inside.left == w->update.rect.left &&
                  inside.top == w->update.rect.top && inside.right == w->update.rect.right &&
                  inside.bottom == w->update.rect.bottom)) {
        w->update = UpdateArea{};
    }
}

void UpdateWindow(HWND hwnd) { update_now(hwnd); }
