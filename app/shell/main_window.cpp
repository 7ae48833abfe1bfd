/*
 * Handles the main window's messages. Creation reads the start-up values and settings and starts
 * the one-second timer; each tick then goes to timer_tick, and menu commands open the help or the
 * About box. Destruction stops the timer, saves the settings and posts the quit message that ends
 * WinMain's loop.
 */
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/settings_store.h"
#include "shell/startup_values.h"
#include "watch/idle_watch.h"
#include "watch/tick.h"

namespace {

constexpr UINT IDLE_TIMER = 1;
constexpr UINT IDLE_TIMER_PERIOD_MS = 1000;

enum MenuCommand : WPARAM {
    IDM_HELP_INDEX = 300,
    IDM_HELP_CONTROLS = 301,
    IDM_HELP_PROCEDURES = 302,
    IDM_HELP_USING_HELP = 303,
    IDM_ABOUT = 400,
};

// WM_CREATE arrives before CreateWindow returns, so app.hwnd_main is not set yet and the handle
// has to come in as an argument.
void on_create(HWND hwnd) {
    read_startup_values(hwnd);
    load_settings();
    app.blank_state = 0;
    // The idle delay counts from here; a reference of 0 would pass as already elapsed.
    app.idle_since = tick_count();
    if (!SetTimer(hwnd, IDLE_TIMER, IDLE_TIMER_PERIOD_MS, NULL)) {
        // The window is still created after this message, but without ticks neither the idle watch
        // nor the photo cycle runs.
        MessageBox(hwnd, "No timers are available!", "Vistamere", MB_OK | MB_ICONEXCLAMATION);
    }
}

void on_destroy(HWND hwnd) {
    WinHelp(hwnd, "", HELP_QUIT, 0);
    KillTimer(hwnd, IDLE_TIMER);
    save_settings();
    DestroyWindow(app.hwnd_settings);
    PostQuitMessage(0);
}

// Focus goes back to where it was when the main window was last deactivated.
void on_activate(WPARAM state) {
    if (state == 0) {
        app.main_focus = GetFocus();
    } else if (app.main_focus) {
        SetFocus(app.main_focus);
    }
}

void run_about_box(HWND owner) {
    FARPROC proc = MakeProcInstance((FARPROC)ABOUT, app.h_instance);
    DialogBox(app.h_instance, "ABOUTBOX", owner, (DLGPROC)proc);
    // DialogBox returns only once the modal box has closed, so the procedure instance is no longer
    // in use.
    FreeProcInstance(proc);
}

void on_command(HWND hwnd, WPARAM id) {
    switch (id) {
        case IDM_HELP_INDEX: WinHelp(hwnd, "vmr.hlp", HELP_INDEX, 0); break;
        case IDM_HELP_CONTROLS: WinHelp(hwnd, "vmr.hlp", HELP_KEY, reinterpret_cast<DWORD_PTR>("Controls")); break;
        case IDM_HELP_PROCEDURES: WinHelp(hwnd, "vmr.hlp", HELP_KEY, reinterpret_cast<DWORD_PTR>("Procedures")); break;
        case IDM_HELP_USING_HELP: WinHelp(hwnd, "", HELP_HELPONHELP, 0); break;
        case IDM_ABOUT: run_about_box(hwnd); break;
        default: break;
    }
}

}  // namespace

extern "C" LRESULT CALLBACK WND_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: on_create(hwnd); return 0;
        case WM_DESTROY: on_destroy(hwnd); return 0;
        case WM_PAINT: {
            // The settings dialog covers the client area: nothing to draw.
            PAINTSTRUCT paint;
            // The BeginPaint and EndPaint pair clears the update region; without it WM_PAINT would
            // keep coming. hdc_work is no longer valid after EndPaint.
            app.hdc_work = BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_CLOSE:
            // Ending the program would take the locked screen down with it: only the wake step
            // (or the end of the session) ends a blanking period.
            if (app.blank_state != 0) return 0;
            DestroyWindow(hwnd);
            return 0;
        case WM_ENDSESSION: DestroyWindow(hwnd); return 0;
        case WM_KEYUP:
            if (wParam == VK_TAB) {
                SetFocus(app.hwnd_settings);
            }
            on_activate(wParam);
            return 0;
        case WM_ACTIVATE: on_activate(wParam); return 0;
        case WM_COMMAND: on_command(hwnd, wParam); return 0;
        case WM_TIMER: timer_tick(); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

extern "C" BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // IDCANCEL also arrives for the Escape key. The result 1 is ignored by run_about_box.
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
