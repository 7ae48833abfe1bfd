#include "user/sys_command.h"

#include "user/menus/menu_tracking.h"
#include "user/wm_state.h"
#include "user/tracking.h"
#include "user/window_manager.h"

namespace win16::user {

LRESULT sys_command(HWND hwnd, WPARAM command, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w) return 0;
    // The low four bits carry how the command was started (a hit-test code for the mouse).
    WPARAM kind = command & 0xFFF0;
    switch (kind) {
        case SC_CLOSE:
            if (w->window_class && (w->window_class->style & CS_NOCLOSE)) return 0;
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MOVE: track_move(hwnd, (command & 0x000F) != 0 ? StartedBy::Mouse : StartedBy::Keyboard); return 0;
        case kScMouseMenu:
            if ((command & 0x000F) == HTMENU) {
                track_menu_bar_mouse(hwnd,
                                     POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                           static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))});
                return 0;
            }
            track_system_menu(hwnd, StartedBy::Mouse);
            return 0;
        case SC_KEYMENU:
            // Alt+Space opens the system menu. Other letters and a lone Alt belong to a menu
            // bar; a window without one just beeps at a letter.
            if (lParam == ' ') {
                if (w->style & WS_SYSMENU) track_system_menu(hwnd, StartedBy::Keyboard);
            } else if (!track_menu_bar_keys(hwnd, static_cast<WORD>(lParam)) && lParam != 0) {
                MessageBeep(0);
            }
            return 0;
        default: return 0;
    }
}

}  // namespace win16::user
