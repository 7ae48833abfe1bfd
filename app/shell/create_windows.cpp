#include "blanking/full_screen_window.h"
#include "shell/app_state.h"
#include "shell/imports.h"
#include "shell/main_window.h"
#include "shell/random.h"
#include "settings/password_entry.h"

namespace {

// The start-up gate: a protected start goes no further without the right password.
bool start_up_password_passed(HINSTANCE instance) {
    if (!app.password_start) {
        return true;
    }
    FARPROC proc = MakeProcInstance((FARPROC)PASSWORD_ENTRY, instance);
    DialogBox(instance, "PASSWORD_ENTRY", app.hwnd_main, (DLGPROC)proc);
    FreeProcInstance(proc);
    return app.password_ok != 0;
}

}  // namespace

BOOL create_windows(HINSTANCE instance, int show) {
    app.h_instance = instance;

    RECT frame{0, 0, static_cast<std::int16_t>(dlg_units_x(198)), static_cast<std::int16_t>(dlg_units_y(162))};
    AdjustWindowRect(&frame, WS_CAPTION, TRUE);

    // WM_CREATE runs inside this call: settings loaded, timer 1 started.
    app.hwnd_main = CreateWindow("vmr_class", "Vistamere", WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, 0, 0, instance,
                                 NULL);
    if (!app.hwnd_main) {
        return 0;
    }

    if (!start_up_password_passed(instance)) {
        DestroyWindow(app.hwnd_main);
        return 0;
    }

    ShowWindow(app.hwnd_main, show);
    UpdateWindow(app.hwnd_main);

    if (!create_full_screen_window(instance)) {
        return 0;
    }

    call_varnoke_install();
    seed_random(LOWORD(GetTickCount()));
    // From here on the idle watch may blank.
    app.windows_ready = 1;
    return 1;
}
