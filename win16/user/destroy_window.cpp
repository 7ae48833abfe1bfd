// DestroyWindow in the Win16 order: owned windows first; the window is hidden and loses
// activation and focus; WM_DESTROY goes to the window, then to its children; WM_NCDESTROY
// to the children, then to the window; then its timers, queued messages and records go.
#include <algorithm>

#include "user/delivery.h"
#include "user/wm_state.h"
#include "user/window_manager.h"

namespace win16::user {

namespace {

void send_destroy(HWND hwnd) {
    deliver(hwnd, WM_DESTROY, 0, 0);
    Window* w = find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (find(c)) send_destroy(c);
    }
}

void free_window(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) free_window(c);
    if (!(w = find(hwnd))) return;
    deliver(hwnd, WM_NCDESTROY, 0, 0);
    if (!(w = find(hwnd))) return;
    kill_window_timers(hwnd);
    forget_messages(hwnd);
    release_capture_of(hwnd);
    WmState& s = wm_state();
    if (s.focus == hwnd) s.focus = HWND{};
    if (s.active == hwnd) s.active = HWND{};
    if (s.previous_active == hwnd) s.previous_active = HWND{};
    if (s.last_click.hwnd == hwnd) s.last_click = ButtonClick{};
    if (hooks().window_destroyed) hooks().window_destroyed(hwnd);
    if (!(w = find(hwnd))) return;
    release_icon_slot(*w);
    detach_surface(*w);
    if (Window* parent = find(w->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    // Windows this one owned but that outlived it (they are destroyed first) lose their owner.
    for (HWND h : z_order()) {
        if (Window* o = find(h); o && o->owner == hwnd) o->owner = HWND{};
    }
    delete_record(hwnd);
}

void mark_destroying(Window& w) {
    w.destroying = true;
    for (HWND c : w.children) {
        if (Window* cw = find(c)) mark_destroying(*cw);
    }
}

}  // namespace

}  // namespace win16::user

using namespace win16::user;

BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->foreign || w->destroying) return FALSE;
    mark_destroying(*w);

    if (is_child_style(*w) && !(w->ex_style & WS_EX_NOPARENTNOTIFY)) {
        deliver(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd.value, w->menu.value));
        if (!(w = find(hwnd))) return TRUE;
    }

    if (!is_child_style(*w)) {
        std::vector<HWND> owned;
        for (HWND h : z_order()) {
            if (Window* o = find(h); o && o->owner == hwnd) owned.push_back(h);
        }
        for (HWND h : owned) DestroyWindow(h);
        if (!(w = find(hwnd))) return TRUE;
    }

    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        if (is_child_style(*w)) invalidate_parent_area(*w);
    }
    move_activation_away(w);
    if (!find(hwnd)) return TRUE;

    send_destroy(hwnd);
    free_window(hwnd);
    return TRUE;
}
