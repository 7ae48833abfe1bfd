// Questions about a window and its simple properties: state, text, parent, task, extra
// bytes and relations.
#include <algorithm>
#include <cstring>

#include "user/delivery.h"
#include "user/wm_state.h"
#include "user/window_manager.h"

using namespace win16::user;

// Resolves each handle through find and reads or writes the shared Window record directly; the
// getters answer zero, FALSE or null for a handle that names no window. Text is the exception: it
// travels as WM_SETTEXT and WM_GETTEXT, so the window procedure has the say over it, save when a
// foreign window's title is read. EnableWindow reaches further than the record, since disabling
// also takes focus and capture away and the window is told of the change.
BOOL IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find(hwnd);
    return w && really_visible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->placement == Placement::Minimized ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded:
// enabling a disabled window gives TRUE, disabling an enabled one gives FALSE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w || w->foreign) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    bool disable = enable == FALSE;
    // Without a change of state there is no WM_ENABLE and focus and capture stay where they are.
    if (disable == static_cast<bool>(was_disabled)) return was_disabled;
    if (disable) {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the focus or the capture. A child of it that has the
        // focus keeps it (it only gets no input): a modal dialog's owner is disabled while
        // its procedure notes which child had the focus.
        if (wm_state().focus == hwnd) set_focus(HWND{});
        release_capture_of(hwnd);
    } else {
        w->style &= ~WS_DISABLED;
    }
    // Sent after the style bit has changed, so a handler that asks IsWindowEnabled sees the new
    // state. The handler may destroy the window, so w is not used after this.
    deliver(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0, false);
    return was_disabled;
}

HWND GetParent(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) return HWND{};
    // Win16 answers the owner for a popup or overlapped window.
    return is_child_style(*w) ? w->parent : w->owner;
}

// Follows parent links through windows with WS_CHILD, so grandchildren count but an owned popup
// does not. A window is not its own child, though is_descendant says true for equal windows.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = find(parent);
    Window* w = find(hwnd);
    if (!p || !w || p == w) return FALSE;
    return is_descendant(p, w) ? TRUE : FALSE;
}

HTASK GetWindowTask(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->task : HTASK{};
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// Returns the number of characters copied, without the terminator. The buffer is terminated before
// the lookup, so an unknown handle leaves an empty string.
int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    Window* w = find(hwnd);
    if (!w) return 0;
    if (w->foreign) {
        // One byte is kept for the terminator: a title of 10 characters with size 5 copies 4.
        int n = std::min<int>(static_cast<int>(w->title.size()), size - 1);
        std::memcpy(buffer, w->title.data(), static_cast<std::size_t>(n));
        buffer[n] = '\0';
        return n;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

namespace {

// The sign is tested before the cast, because a negative index would turn into a huge unsigned
// number. With 8 extra bytes a 4-byte value fits at index 4 (4 + 4 = 8) but not at 6.
bool extra_range_ok(const Window& w, int index, int bytes) {
    return index >= 0 && static_cast<std::size_t>(index) + static_cast<std::size_t>(bytes) <= w.extra.size();
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
        default: break;
    }
    if (!extra_range_ok(*w, index, 4)) return 0;
    LONG v;
    // Copied bytewise because the program may pick an index that is not aligned for a LONG.
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
}

// Returns the previous value; 0 can also mean an unknown window or an index out of range. Setting
// a style only stores the bits and sends no message.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = find(hwnd);
    if (!w) return 0;
    LONG old = 0;
    switch (index) {
        case GWL_STYLE:
            old = static_cast<LONG>(w->style);
            w->style = static_cast<DWORD>(value);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->ex_style);
            w->ex_style = static_cast<DWORD>(value);
            return old;
        default: break;
    }
    if (!extra_range_ok(*w, index, 4)) return 0;
    std::memcpy(&old, w->extra.data() + index, 4);
    std::memcpy(w->extra.data() + index, &value, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w) return 0;
    switch (index) {
        // For a child window the menu field holds its control id.
        case GWW_ID: return w->menu.value;
        case GWW_HINSTANCE: return w->instance.value;
        case GWW_HWNDPARENT: return GetParent(hwnd).value;
        default: break;
    }
    if (!extra_range_ok(*w, index, 2)) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = find(hwnd);
    if (!w) return 0;
    WORD old = 0;
    if (index == GWW_ID) {
        old = w->menu.value;
        w->menu = HMENU(value);
        return old;
    }
    if (!extra_range_ok(*w, index, 2)) return 0;
    std::memcpy(&old, w->extra.data() + index, 2);
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->proc : nullptr;
}

// Changes this window's procedure alone; its class keeps its own. The caller needs the returned
// procedure to pass messages on to it. A null procedure is refused, so the one in place stays.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* w = find(hwnd);
    if (!w || !proc || w->foreign) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

// Siblings are the parent's children for a child window and the z-order list for others, both top
// first, so GW_HWNDNEXT goes down and GW_HWNDPREV goes up.
HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find(hwnd);
    if (!w) return HWND{};
    if (relation == GW_CHILD) return w->children.empty() ? HWND{} : w->children.front();
    if (relation == GW_OWNER) return is_child_style(*w) ? HWND{} : w->owner;
    const std::vector<HWND>* siblings = &z_order();
    if (is_child_style(*w)) {
        Window* parent = find(w->parent);
        if (!parent) return HWND{};
        siblings = &parent->children;
    }
    // front and back below need at least one element.
    if (siblings->empty()) return HWND{};
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST: return siblings->front();
        case GW_HWNDLAST: return siblings->back();
        case GW_HWNDNEXT:
            // A window missing from the list, such as the DOS box, has no neighbours.
            if (it == siblings->end() || it + 1 == siblings->end()) return HWND{};
            return *(it + 1);
        case GW_HWNDPREV:
            if (it == siblings->end() || it == siblings->begin()) return HWND{};
            return *(it - 1);
        default: return HWND{};
    }
}

BOOL InSendMessage() {
    // Sent messages between tasks are the only ones Win16 counted; there is one task.
    return FALSE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find(hwnd);
    // A child's menu field is its control id, not a menu.
    if (!w || is_child_style(*w)) return HMENU{};
    return w->menu;
}
