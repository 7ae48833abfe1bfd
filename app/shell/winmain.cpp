#include "settings/settings_box.h"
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
    // The settings fill the main window; their procedure instance lasts as long as the program.
    FARPROC settings_proc = MakeProcInstance((FARPROC)SETTINGS_BOX, instance);
    app.hwnd_settings = CreateDialog(instance, "SETTINGS_BOX", app.hwnd_main, (DLGPROC)settings_proc);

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
