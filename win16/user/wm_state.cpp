// The window manager's state of the process, and its reset between tests and demo runs.
#include "user/wm_state.h"

#include "user/cursor_shapes.h"
#include "user/window.h"

namespace win16::user {

namespace {

WmState fresh_state() {
    WmState s;
    s.cursor.current = system_cursor(32512);  // the arrow
    return s;
}

}  // namespace

WmState& wm_state() {
    static WmState s = fresh_state();
    return s;
}

void reset_window_manager() {
    wm_state().observer = nullptr;
    // Destroying a window may destroy others (owned, children), so ask again each time.
    for (;;) {
        const auto& z = z_order();
        if (z.empty()) break;
        HWND top = z.front();
        if (!DestroyWindow(top)) delete_record(top);
    }
    for (HWND h : all_windows()) delete_record(h);
    reset_classes();
    wm_state() = fresh_state();
}

}  // namespace win16::user
