// ShowWindow with the show commands the program uses, minimising to an icon slot and
// restoring, and the activation each command brings, as in Win16.
#include "user/delivery.h"
#include "user/foreign_windows.h"
#include "user/nonclient.h"
#include "user/wm_state.h"
#include "user/window_manager.h"

namespace win16::user {

namespace {

void send_size_and_move(HWND hwnd, WPARAM size_kind) {
    Window* w = find(hwnd);
    if (!w) return;
    deliver(hwnd, WM_SIZE, size_kind,
            MAKELPARAM(static_cast<WORD>(width(w->client)), static_cast<WORD>(height(w->client))), false);
    if (!(w = find(hwnd))) return;
    deliver(
        hwnd, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left), static_cast<WORD>(w->rect.top + w->client.top)),
        false);
}

// Sets WS_VISIBLE; true when the window was hidden before.
bool show(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || (w->style & WS_VISIBLE)) return false;
    deliver(hwnd, WM_SHOWWINDOW, TRUE, 0, false);
    if (!(w = find(hwnd))) return false;
    w->style |= WS_VISIBLE;
    return true;
}

void hide(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return;
    deliver(hwnd, WM_SHOWWINDOW, FALSE, 0, false);
    if (!(w = find(hwnd))) return;
    w->style &= ~WS_VISIBLE;
    if (is_child_style(*w)) invalidate_parent_area(*w);
    move_activation_away(w);
}

}  // namespace

void minimize(Window& target, bool activate_next) {
    HWND hwnd = target.hwnd;
    if (target.placement == Placement::Minimized || is_child_style(target)) return;
    target.normal_rect = target.rect;
    target.placement = Placement::Minimized;
    target.style |= WS_MINIMIZE;
    target.rect = take_icon_slot(target);
    update_client_area(target);
    fit_surface(target);
    send_size_and_move(hwnd, SIZE_MINIMIZED);
    Window* w = find(hwnd);
    if (!w) return;
    // A minimised window keeps no focus; keys then reach the active window as system keys.
    if (Window* focus = find(wm_state().focus); focus && is_descendant(w, focus)) set_focus(HWND{});
    if (!(w = find(hwnd))) return;
    if (activate_next && wm_state().active == hwnd) {
        if (Window* next = next_window_to_activate(w)) activate(next, WA_ACTIVE);
    }
    if ((w = find(hwnd))) invalidate_all(*w);
}

void restore(Window& target) {
    HWND hwnd = target.hwnd;
    if (target.placement != Placement::Minimized) return;
    release_icon_slot(target);
    target.placement = Placement::Normal;
    target.style &= ~WS_MINIMIZE;
    target.rect = target.normal_rect;
    update_client_area(target);
    fit_surface(target);
    send_size_and_move(hwnd, SIZE_RESTORED);
    if (Window* w = find(hwnd)) invalidate_all(*w);
}

}  // namespace win16::user

using namespace win16::user;

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = find(hwnd);
    if (!w || w->foreign) return FALSE;
    BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool top_level = !is_child_style(*w);
    bool shown = false;
    switch (command) {
        case SW_HIDE: hide(hwnd); return was_visible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            shown = show(hwnd);
            if ((w = find(hwnd)) && top_level) minimize(*w, command == SW_MINIMIZE);
            // SW_MINIMIZE passes activation on even when the window was minimised already.
            if ((w = find(hwnd)) && top_level && command == SW_MINIMIZE && wm_state().active == hwnd) {
                if (Window* next = next_window_to_activate(w)) activate(next, WA_ACTIVE);
            }
            if ((w = find(hwnd)) && top_level && command == SW_SHOWMINIMIZED) activate(w, WA_ACTIVE);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWMAXIMIZED:  // no maximised state here: shown in its normal place
        case SW_SHOWNOACTIVATE:
            shown = show(hwnd);
            if ((w = find(hwnd)) && w->placement == Placement::Minimized) restore(*w);
            if ((w = find(hwnd)) && top_level && command != SW_SHOWNOACTIVATE) activate(w, WA_ACTIVE);
            break;
        case SW_SHOW:
            shown = show(hwnd);
            if ((w = find(hwnd)) && top_level) activate(w, WA_ACTIVE);
            break;
        case SW_SHOWNA: shown = show(hwnd); break;
        default: return was_visible;
    }
    if (shown && (w = find(hwnd))) invalidate_all(*w);
    return was_visible;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = find(hwnd);
    // Another program's window is raised by that program.
    if (w && w->foreign) return raise_session_window(hwnd) ? TRUE : FALSE;
    if (!w) return FALSE;
    if (is_child_style(*w)) {
        Window* parent = find(w->parent);
        if (!parent) return FALSE;
        auto& siblings = parent->children;
        std::erase(siblings, hwnd);
        siblings.insert(siblings.begin(), hwnd);
        if (w->style & WS_VISIBLE) invalidate_all(*w);
        return TRUE;
    }
    // Win16 also activates a top-level window it brings to the top, or rather its last
    // active pop-up: a window under a dialog, or under the screen it has put up, keeps the
    // keyboard where the user last had it.
    z_raise(w);
    if (w->style & WS_VISIBLE) activate(last_active_popup(w), WA_ACTIVE);
    return TRUE;
}
