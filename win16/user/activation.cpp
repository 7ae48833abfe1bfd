// Activation of top-level windows, in the Win16 order: the window losing activation gets
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE) while the focus is still where it was;
// then WM_ACTIVATEAPP when the task changes; then the new window gets WM_NCACTIVATE(TRUE)
// and WM_ACTIVATE; then, if the focus is not inside the new window, WM_KILLFOCUS and
// WM_SETFOCUS move it there (a minimised window takes no focus).
#include "user/delivery.h"
#include "user/wm_state.h"
#include "user/window_manager.h"
#include "win16/runtime.h"

namespace win16::user {

namespace {

WORD iconic_flag(const Window* w) { return w && w->placement == Placement::Minimized ? 1 : 0; }

bool can_take_activation(const Window& w, const Window* leaving) {
    if (&w == leaving || w.destroying || w.foreign || is_child_style(w)) return false;
    if (!(w.style & WS_VISIBLE) || (w.style & WS_DISABLED)) return false;
    return !(leaving && leaving->destroying && w.owner == leaving->hwnd);
}

void send_activate_app(bool active, HTASK other_task) {
    std::vector<HWND> ours = z_order();
    for (HWND h : ours) {
        if (Window* w = find(h); w && !w->destroying)
            deliver(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, MAKELPARAM(other_task.value, 0), false);
    }
}

// The window a pop-up belongs to: its owner, or the window it was opened for.
Window* popup_owner(const Window& w) {
    if (Window* owner = find(w.owner)) return owner;
    return find(w.opened_for);
}

// Ownership cannot loop, but a chain this long would mean it did.
constexpr int kLongestOwnerChain = 64;

// The activated window becomes the last active pop-up of itself and of every window it
// belongs to, up to the top of its owner chain.
void remember_last_active(HWND hwnd) {
    Window* w = find(hwnd);
    for (int depth = 0; w && depth < kLongestOwnerChain; ++depth, w = popup_owner(*w)) w->last_active_popup = hwnd;
}

bool belongs_to(const Window& popup, const Window* w) {
    const Window* o = &popup;
    for (int depth = 0; o && depth < kLongestOwnerChain; ++depth, o = popup_owner(*o)) {
        if (o == w) return true;
    }
    return false;
}

}  // namespace

Window* last_active_popup(Window* w) {
    if (!w) return nullptr;
    Window* popup = find(w->last_active_popup);
    if (!popup || popup == w || popup->destroying || popup->foreign || is_child_style(*popup)) return w;
    if (!(popup->style & WS_VISIBLE) || (popup->style & WS_DISABLED) || !belongs_to(*popup, w)) return w;
    return popup;
}

Window* next_window_to_activate(const Window* leaving) {
    if (leaving) {
        Window* owner = find(leaving->owner);
        if (owner && can_take_activation(*owner, leaving)) return owner;
    }
    Window* minimized = nullptr;
    for (HWND h : z_order()) {
        Window* w = find(h);
        if (!w || !can_take_activation(*w, leaving)) continue;
        if (w->placement != Placement::Minimized) return w;
        if (!minimized) minimized = w;
    }
    return minimized;
}

void activate(Window* w, WPARAM how) {
    WmState& s = wm_state();
    HWND old_active = s.active;
    HWND new_active = w ? w->hwnd : HWND{};
    if (w) z_raise(w);
    if (old_active == new_active) return;

    // Handlers may destroy windows: records are looked up again after every message.
    Window* old = find(old_active);
    bool old_is_ours = old && !old->foreign;
    bool new_is_ours = w && !w->foreign;
    HTASK old_task = old ? old->task : HTASK{};
    HTASK new_task = w ? w->task : HTASK{};
    if (old_is_ours) {
        deliver(old_active, WM_NCACTIVATE, FALSE, 0, false);
        deliver(old_active, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(new_active.value, iconic_flag(find(old_active))),
                false);
    }
    if (new_active && !find(new_active)) {
        s.active = HWND{};  // the window to activate went while the old one let go
        return;
    }
    s.active = new_active;
    if (new_is_ours) remember_last_active(new_active);
    HTASK ours = current_task();
    if (!(old_task == new_task)) {
        if (old_is_ours && old_task == ours) send_activate_app(false, new_task);
        if (new_is_ours && new_task == ours) send_activate_app(true, old_task);
    }
    if (s.active != new_active) return;  // a handler activated another window meanwhile
    if (new_active && !find(new_active)) return;

    if (new_is_ours) {
        deliver(new_active, WM_NCACTIVATE, TRUE, 0, false);
        if (s.active != new_active) return;
        deliver(new_active, WM_ACTIVATE, how, MAKELPARAM(old_active.value, iconic_flag(find(new_active))), false);
        if (s.active != new_active) return;
    }

    Window* now_active = find(new_active);
    Window* focus = find(s.focus);
    if (now_active && !now_active->foreign && now_active->placement == Placement::Normal) {
        if (!focus || !is_descendant(now_active, focus)) set_focus(new_active);
    } else if (focus && (!now_active || !is_descendant(now_active, focus))) {
        set_focus(HWND{});
    }
}

void move_activation_away(Window* w) {
    WmState& s = wm_state();
    HWND hwnd = w->hwnd;
    if (!is_child_style(*w) && s.active == hwnd) activate(next_window_to_activate(w), WA_ACTIVE);
    w = find(hwnd);
    if (!w) return;
    Window* focus = find(s.focus);
    if (focus && is_descendant(w, focus)) {
        Window* parent = is_child_style(*w) ? find(w->parent) : nullptr;
        set_focus(parent && !parent->destroying ? parent->hwnd : HWND{});
    }
}

HWND set_focus(HWND hwnd) {
    WmState& s = wm_state();
    HWND previous = s.focus;
    Window* w = find(hwnd);
    if (hwnd && (!w || w->foreign)) return HWND{};
    if (hwnd == s.focus) return previous;
    if (w) {
        // Focusing a window activates its top-level window first, as in Windows.
        Window* top = top_level_of(w);
        if (top->hwnd != s.active) {
            activate(top, WA_ACTIVE);
            if (!find(hwnd)) return previous;
            if (s.focus == hwnd) return previous;
        }
    }
    HWND losing = s.focus;
    s.focus = hwnd;
    if (losing) deliver(losing, WM_KILLFOCUS, hwnd.value, 0, false);
    if (hwnd && s.focus == hwnd) deliver(hwnd, WM_SETFOCUS, losing.value, 0, false);
    return previous;
}

void set_dos_box_active(bool active) {
    WmState& s = wm_state();
    Window* box = find(s.dos_box);
    if (active) {
        if (!box) {
            box = create_record(nullptr);
            box->foreign = true;
            box->title = "DOS";
            box->style = WS_VISIBLE | WS_CAPTION;
            box->task = win16::dos_task();
            s.dos_box = box->hwnd;
        }
        if (s.active == box->hwnd) return;
        s.previous_active = s.active;
        activate(box, WA_ACTIVE);
        return;
    }
    if (!box || s.active != box->hwnd) return;
    Window* back = find(s.previous_active);
    if (!back || !can_take_activation(*back, box)) back = next_window_to_activate(box);
    activate(back, WA_ACTIVE);
    if (s.active == box->hwnd) s.active = HWND{};
}

}  // namespace win16::user

using namespace win16::user;

HWND SetFocus(HWND hwnd) { return set_focus(hwnd); }
HWND GetFocus() { return wm_state().focus; }
HWND GetActiveWindow() { return wm_state().active; }

HWND SetActiveWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->foreign || is_child_style(*w)) return HWND{};
    HWND previous = wm_state().active;
    activate(w, WA_ACTIVE);
    return previous;
}
