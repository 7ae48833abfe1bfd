#include "shell/app_state.h"
#include "shell/imports.h"
#include "shell/main_window.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    // One copy at a time: a second start brings the first to the top and ends.
    HWND running = FindWindow("vmr_class", NULL);
    if (running) {
        BringWindowToTop(running);
        return 0;
    }
    if (!previous && !register_classes(instance)) {
        return 0;
    }
    if (!create_windows(instance, show)) {
        return 0;
    }

    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        if (app.hwnd_settings && IsDialogMessage(app.hwnd_settings, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    call_varnoke_remove();
    return static_cast<int>(msg.wParam);
}
