// The one session of the process, and its reset between tests and demo runs.
#include "user/session.h"

#include "user/cursor_shapes.h"
#include "user/window.h"

namespace win16::user {

namespace {

Session fresh_session() {
    Session s;
    s.cursor.current = system_cursor(32512);  // the arrow
    return s;
}

}  // namespace

Session& session() {
    static Session s = fresh_session();
    return s;
}

void reset_session() {
    session().observer = nullptr;
    // Destroying a window may destroy others (owned, children), so ask again each time.
    for (;;) {
        const auto& z = z_order();
        if (z.empty()) break;
        HWND top = z.front();
        if (!DestroyWindow(top)) delete_record(top);
    }
    for (HWND h : all_windows()) delete_record(h);
    reset_classes();
    session() = fresh_session();
}

}  // namespace win16::user
