// The dialog manager's window class: the dialog's own procedure first, then the defaults
// every dialog shares (Close as Cancel, focus kept across deactivation, the default button).
#include "user/controls/control_common.h"
#include "user/dialogs/dialog_navigation.h"
#include "user/dialogs/dialog_state.h"

namespace win16::dialogs {

namespace {

constexpr WORD kHasDefId = 0x534B;  // DC_HASDEFID in DM_GETDEFID's high word

void set_default_id(HWND dialog, Dialog& d, WORD id) {
    if (d.default_id == id) return;
    // The old default push button becomes a plain one, the new one takes the thick border.
    if (HWND old = GetDlgItem(dialog, d.default_id)) {
        if (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    d.default_id = id;
    if (HWND now = GetDlgItem(dialog, id)) {
        if (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void restore_focus(HWND dialog, Dialog& d) {
    if (d.saved_focus && IsWindow(d.saved_focus) && IsChild(dialog, d.saved_focus)) {
        SetFocus(d.saved_focus);
        return;
    }
    if (HWND first = first_tab_item(dialog)) set_dialog_focus(dialog, first);
}

}  // namespace

LRESULT default_dialog_handling(HWND hwnd, Dialog& d, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd, &client);
            controls::fill(HDC(static_cast<WORD>(wParam)), client, controls::color(COLOR_WINDOW));
            return 1;
        }
        case WM_CLOSE: {
            // Close from the system menu is the Cancel command.
            const HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(hwnd, focus)) d.saved_focus = focus;
            } else {
                restore_focus(hwnd, d);
            }
            return 0;
        case WM_SETFOCUS: restore_focus(hwnd, d); return 0;
        case DM_GETDEFID: return d.default_id ? static_cast<LRESULT>(MAKELONG(d.default_id, kHasDefId)) : 0;
        case DM_SETDEFID: set_default_id(hwnd, d, wParam); return TRUE;
        case WM_NCDESTROY: forget_dialog(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = claim_dialog(hwnd);
    if (!d) return DefWindowProc(hwnd, message, wParam, lParam);
    if (d->proc && message != WM_NCDESTROY) {
        const BOOL handled = d->proc(hwnd, message, wParam, lParam);
        d = find_dialog(hwnd);  // the procedure may have destroyed the dialog
        if (!d) return handled;
        if (handled) return handled;
    }
    return default_dialog_handling(hwnd, *d, message, wParam, lParam);
}

}  // namespace win16::dialogs

// What a dialog gets when its own procedure leaves a message alone.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace win16::dialogs;
    Dialog* d = find_dialog(dialog);
    if (!d) return DefWindowProc(dialog, message, wParam, lParam);
    return default_dialog_handling(dialog, *d, message, wParam, lParam);
}
