#include "settings/password_control.h"

#include "settings/password_form.h"
#include "shell/app_state.h"

namespace {

constexpr int ID_PROTECT_START = 6000;
constexpr int ID_PROTECT_BACK = 6001;
constexpr int ID_PASSWORD_FIELD = 6002;

// A new password replaces the stored one only once its stored form exists: a form that
// cannot be made (the digest needs 64 MiB) keeps the old password rather than leaving an
// empty one, which an empty entry would match.
void take_typed_password(HWND dialog) {
    char typed[MAX_PASSWORD_CHARS + 1] = {};
    GetDlgItemText(dialog, ID_PASSWORD_FIELD, typed, sizeof typed);
    if (typed[0] != '\0') {
        char stored[DIGEST_FORM_SIZE];
        if (password_digest_form(typed, stored, sizeof stored)) {
            wipe_secret(app.password, sizeof app.password);
            lstrcpy(app.password, stored);
        }
    }
    wipe_secret(typed, sizeof typed);
}

}  // namespace

void run_password_control() {
    FARPROC proc = MakeProcInstance((FARPROC)PASSWORD_CONTROL, app.h_instance);
    DialogBox(app.h_instance, "PASSWORD_CONTROL", app.hwnd_main, (DLGPROC)proc);
    FreeProcInstance(proc);
}

extern "C" BOOL CALLBACK PASSWORD_CONTROL(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // The field stays empty: the stored password is never shown.
            if (app.password_back) CheckDlgButton(dialog, ID_PROTECT_BACK, 1);
            if (app.password_start) CheckDlgButton(dialog, ID_PROTECT_START, 1);
            SendDlgItemMessage(dialog, ID_PASSWORD_FIELD, EM_LIMITTEXT, MAX_PASSWORD_CHARS, 0);
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case ID_PROTECT_BACK:
                    app.password_back = app.password_back ? 0 : 1;
                    app.settings_dirty = 1;
                    return FALSE;
                case ID_PROTECT_START:
                    app.password_start = app.password_start ? 0 : 1;
                    app.settings_dirty = 1;
                    return FALSE;
                case IDOK:
                    take_typed_password(dialog);
                    app.settings_dirty = 1;
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 1); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}
