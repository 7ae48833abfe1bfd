/*
 * Asks for the password and leaves the verdict in app.password_ok, which opening the dialog resets
 * to 0 and a matching entry sets to 1. OK and Cancel both end the dialog with 1, so the caller
 * must read password_ok, not the dialog's result. Each also hides the cursor shown at opening,
 * which keeps ShowCursor's count balanced.
 */
#include "settings/password_entry.h"

#include "settings/password_form.h"
#include "shell/app_state.h"

namespace {

constexpr int ID_PASSWORD_FIELD = 7000;
constexpr int PASSWORD_LENGTH = 9;

void check_typed_password(HWND dialog) {
    char typed[PASSWORD_LENGTH + 1] = {};
    GetDlgItemText(dialog, ID_PASSWORD_FIELD, typed, sizeof typed);
    if (password_matches(typed)) {
        app.password_ok = 1;
    }
    wipe_secret(typed, sizeof typed);
}

}  // namespace

extern "C" BOOL CALLBACK PASSWORD_ENTRY(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            ShowCursor(TRUE);
            app.password_ok = 0;
            SendDlgItemMessage(dialog, ID_PASSWORD_FIELD, EM_LIMITTEXT, PASSWORD_LENGTH, 0);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                check_typed_password(dialog);
                ShowCursor(FALSE);
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                ShowCursor(FALSE);
                EndDialog(dialog, 1);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}
