// FindWindow: the one place where windows are looked up by class and title.
#include "user/foreign_windows.h"
#include "user/window.h"

namespace win16::user {

// Top-level windows of this task, hidden ones included, top of the z-order first.
HWND find_top_level(LPCSTR class_name, LPCSTR title) {
    const WindowClass* cls = nullptr;
    if (class_name) {
        cls = find_class(class_name);
        if (!cls) return HWND{};
    }
    for (HWND h : z_order()) {
        Window* w = find(h);
        if (!w || w->destroying || w->foreign) continue;
        if (cls && w->window_class != cls) continue;
        if (title && !same_text_ignoring_case(w->title, title)) continue;
        return h;
    }
    return HWND{};
}

}  // namespace win16::user

// Our own windows first, then those of the other programs of the session.
HWND FindWindow(LPCSTR class_name, LPCSTR title) {
    if (HWND h = win16::user::find_top_level(class_name, title)) return h;
    return win16::user::find_session_window(class_name, title);
}
