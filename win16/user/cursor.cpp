// The mouse cursor (shape, show count, position) and mouse capture.
#include <iterator>

#include "user/cursor_shapes.h"
#include "win16/host.h"
#include "user/wm_state.h"
#include "user/window_manager.h"
#include "win16/host.h"
#include "win16/inspect.h"

namespace win16::user {

namespace {

// System cursors are shared handles, the same for every caller, as Windows gives them.
constexpr WORD kFirstSystemCursor = 0x7F00;

struct SystemCursor {
    WORD id;
    const char* shape;
};
constexpr SystemCursor kSystemCursors[] = {
    {32512, "arrow"}, {32513, "ibeam"}, {32514, "wait"}, {32515, "cross"}, {32516, "uparrow"},
};

}  // namespace

HCURSOR system_cursor(WORD id) {
    for (std::size_t i = 0; i < std::size(kSystemCursors); ++i) {
        if (kSystemCursors[i].id == id) return HCURSOR(static_cast<WORD>(kFirstSystemCursor + i));
    }
    return HCURSOR{};
}

std::string cursor_shape_name(HCURSOR cursor) {
    if (!cursor) return "none";
    WORD i = static_cast<WORD>(cursor.value - kFirstSystemCursor);
    if (cursor.value >= kFirstSystemCursor && i < std::size(kSystemCursors)) return kSystemCursors[i].shape;
    return "custom";
}

void release_capture_of(HWND hwnd) {
    if (wm_state().capture == hwnd) wm_state().capture = HWND{};
}

void note_pointer_position(POINT pt) { wm_state().cursor.pos = pt; }

}  // namespace win16::user

using namespace win16::user;

int ShowCursor(BOOL show) {
    int& count = wm_state().cursor.show_count;
    count += show ? 1 : -1;
    return count;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = wm_state().cursor.current;
    wm_state().cursor.current = cursor;
    // Windows changed the pointer at once, also in the middle of a long operation.
    if (!(cursor == previous) && win16::host::installed()) win16::host::current().cursor_changed();
    return previous;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // Only the system cursors exist; a program's own cursor resources are not supported.
    if (instance || !name || !IS_INTRESOURCE(name)) return HCURSOR{};
    return system_cursor(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
}

void GetCursorPos(POINT* point) {
    if (!point) return;
    // On a real desktop the pointer may be over another program's window, where no event
    // of ours has followed it.
    if (win16::host::installed()) {
        if (const auto real = win16::host::current().pointer_position()) {
            *point = *real;
            return;
        }
    }
    *point = wm_state().cursor.pos;
}

HWND SetCapture(HWND hwnd) {
    WmState& s = wm_state();
    HWND previous = s.capture;
    Window* w = find(hwnd);
    if (!w || w->foreign) return previous;
    s.capture = hwnd;
    return previous;
}

void ReleaseCapture() { wm_state().capture = HWND{}; }

HWND GetCapture() { return wm_state().capture; }
