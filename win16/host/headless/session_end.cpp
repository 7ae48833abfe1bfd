#include "host/headless/session_end.h"

#include <vector>

#include "win16/inspect.h"
#include "win16/messages.h"
#include "win16/styles.h"
#include "win16/user.h"

namespace win16::headless {

namespace {

std::vector<HWND> top_level_handles() {
    std::vector<HWND> handles;
    for (const inspect::WindowInfo& window : inspect::top_level_windows()) {
        handles.push_back(window.hwnd);
    }
    return handles;
}

}  // namespace

void end_windows_session() {
    // Taken once: a window that ends may take others (the ones it owns) with it.
    const std::vector<HWND> windows = top_level_handles();
    std::vector<HWND> agreed;
    bool everyone_agreed = true;
    for (const HWND hwnd : windows) {
        if (!IsWindow(hwnd)) {
            continue;
        }
        // Windows stops asking at the first program that refuses.
        if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0) == 0) {
            everyone_agreed = false;
            break;
        }
        agreed.push_back(hwnd);
    }
    for (const HWND hwnd : everyone_agreed ? windows : agreed) {
        if (IsWindow(hwnd)) {
            SendMessage(hwnd, WM_ENDSESSION, everyone_agreed ? 1 : 0, 0);
        }
    }
}

void send_end_session(bool ending) {
    for (const HWND hwnd : top_level_handles()) {
        if (IsWindow(hwnd)) {
            SendMessage(hwnd, WM_ENDSESSION, ending ? 1 : 0, 0);
        }
    }
}

// The program's own main window: windows of the layer itself (the help window) are not it.
bool post_close() {
    for (const inspect::WindowInfo& window : inspect::top_level_windows()) {
        const bool programs = GetWindowWord(window.hwnd, GWW_HINSTANCE) != 0;
        if (programs && !window.owner && (window.style & WS_SYSMENU) != 0) {
            return PostMessage(window.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
        }
    }
    return false;
}

}  // namespace win16::headless
