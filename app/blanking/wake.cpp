#include "blanking/wake.h"

#include "blanking/blanking.h"
#include "settings/password_entry.h"
#include "shell/app_state.h"
#include "watch/tick.h"

namespace {

constexpr DWORD WINDOW_GRACE_MS = 1000;

// Input counts only on a photo that is up, and not while the wake password dialog is open:
// its keys are the dialog's, and one dialog is enough.
bool input_counts() { return app.blank_state == 1 && !app.wake_dialog_open; }

void wake(HWND hwnd) {
    if (!app.password_back) {
        end_blanking();
        return;
    }
    // A dialog that cannot even be made must not pass on an earlier answer.
    app.password_ok = 0;
    FARPROC proc = MakeProcInstance((FARPROC)PASSWORD_ENTRY, app.h_instance);
    app.wake_dialog_open = 1;
    DialogBox(app.h_instance, "PASSWORD_ENTRY", hwnd, (DLGPROC)proc);
    app.wake_dialog_open = 0;
    FreeProcInstance(proc);
    if (app.password_ok) {
        end_blanking();
    } else {
        app.wake_since = tick_count();
    }
}

}  // namespace

void key_rule(HWND hwnd, WPARAM key) {
    if (!input_counts()) return;
    if (key == VK_F1) {
        ShowCursor(TRUE);
        ShowCursor(FALSE);
        app.wake_since = tick_count();
        return;
    }
    // The grace test comes first, also when input_seen is set: it clears the reference.
    const BOOL grace_over = interval_elapsed(app.wake_since, WINDOW_GRACE_MS);
    if (grace_over || app.input_seen) wake(hwnd);
}

void mouse_rule(HWND hwnd) {
    if (!input_counts()) return;
    if (interval_elapsed(app.wake_since, WINDOW_GRACE_MS)) wake(hwnd);
}
