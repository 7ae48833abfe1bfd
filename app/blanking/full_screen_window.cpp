/*
 * Creates the full-screen window and handles its messages: keys and mouse go to the wake rules,
 * which may end blanking, while close requests are held off as long as blanking lasts.
 */
#include "blanking/full_screen_window.h"

#include "blanking/wake.h"
#include "shell/app_state.h"

BOOL create_full_screen_window(HINSTANCE instance) {
    // Without WS_VISIBLE the window starts hidden. A screen_max_x of 639 gives a width of 640.
    app.hwnd_full = CreateWindow("fs_class", "", WS_POPUP, 0, 0, app.screen_max_x + 1, app.screen_max_y + 1,
                                 app.hwnd_main, 0, instance, NULL);
    return app.hwnd_full ? 1 : 0;
}

extern "C" LRESULT CALLBACK FULL_SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY: return 0;
        case WM_SYSCOMMAND:
            // Only the wake step ends the locked screen: Alt+F4, and a close request the host
            // passes on from the desktop, end here.
            if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_CLOSE:
            // The -1 that start_blanking sets while the first photo goes up also keeps the window
            // from being closed.
            if (app.blank_state == 0) DestroyWindow(hwnd);
            return 0;
        case WM_ENDSESSION: DestroyWindow(hwnd); return 0;
        case WM_KEYDOWN: key_rule(hwnd, wParam); return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: mouse_rule(hwnd); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
