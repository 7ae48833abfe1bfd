// IsDialogMessage: the keyboard interface every dialog shares. Tab and Shift+Tab go through
// the tab stops, arrow keys through a group, Enter presses a button, Esc cancels, and
// mnemonics reach their controls. Everything else for the dialog is dispatched as usual.
#include "user/controls/control_common.h"
#include "user/dialogs/dialog_navigation.h"
#include "user/dialogs/dialog_state.h"

using namespace win16::dialogs;

namespace {

// Must equal the constant of the same name in dialog_window.cpp, which goes into the high word of
// the DM_GETDEFID reply; with another value press_enter would pass over the default button and
// send IDOK.
constexpr WORD kHasDefId = 0x534B;

bool for_dialog(HWND dialog, HWND target) { return target && (target == dialog || IsChild(dialog, target)); }

// The message travels in lParam so that the control can answer for this very key. Without a focus
// the code is 0, which claims no keys and leaves them to the dialog.
LRESULT dialog_code_of(HWND control, MSG* msg) {
    if (!control) return 0;
    return SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
}

void command(HWND dialog, WORD id, HWND control) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control.value, BN_CLICKED));
}

// Enter: the focused push button, else the default push button, else IDOK.
void press_enter(HWND dialog, HWND focus, LRESULT code) {
    // Either bit marks a push button, so the focused one wins over the default. If it is disabled,
    // Enter does nothing at all.
    if (focus && IsChild(dialog, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(focus)) command(dialog, static_cast<WORD>(GetDlgCtrlID(focus)), focus);
        return;
    }
    const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == kHasDefId) {
        const WORD id = LOWORD(def);
        const HWND button = GetDlgItem(dialog, id);
        // An id without a control still sends its command, with a zero handle; only a button that
        // exists but is disabled beeps.
        if (!button || IsWindowEnabled(button))
            command(dialog, id, button);
        else
            MessageBeep(0);
        return;
    }
    command(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

void move_in_group(HWND dialog, HWND focus, bool previous) {
    const HWND next = next_group_item(dialog, focus, previous);
    // next_group_item hands back the focus itself when the group has no other candidate, and then
    // nothing is refocused or clicked.
    if (!next || next == focus) return;
    set_dialog_focus(dialog, next);
    // An automatic radio button is marked as the focus reaches it.
    if ((SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        (GetWindowLong(next, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON) {
        SendMessage(next, win16::controls::kClickMessage, 0, 0);
    }
}

// True means the key is used up: IsDialogMessage then skips TranslateMessage, so no character
// follows from it. DLGC_WANTALLKEYS is tested first, so such a control receives even Enter and
// Esc.
bool key_down(HWND dialog, MSG* msg) {
    const HWND focus = GetFocus();
    const LRESULT code = dialog_code_of(focus, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            const bool back = GetKeyState(VK_SHIFT) < 0;
            set_dialog_focus(dialog, next_tab_item(dialog, focus, back));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            // With the focus outside the dialog the arrow key is still used up, but nothing moves.
            if (focus && IsChild(dialog, focus))
                move_in_group(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return true;
        case VK_RETURN: press_enter(dialog, focus, code); return true;
        case VK_ESCAPE: command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return true;
        default: return false;
    }
}

bool mnemonic(HWND dialog, char ch) {
    const HWND control = mnemonic_control(dialog, ch);
    if (!control) return false;
    activate_mnemonic(dialog, control);
    return true;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog) || !for_dialog(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
            if (key_down(dialog, msg)) return TRUE;
            break;
        case WM_CHAR: {
            const LRESULT code = dialog_code_of(GetFocus(), msg);
            const char ch = static_cast<char>(msg->wParam);
            // The characters of keys the dialog took are swallowed with them.
            if ((ch == '\t' && !(code & DLGC_WANTTAB)) || ch == '\r' || ch == 27) {
                if (!(code & DLGC_WANTALLKEYS)) return TRUE;
            }
            // A bare letter counts as a mnemonic only when the focused control takes no
            // characters; otherwise it could not be typed there. WM_SYSCHAR below skips this test,
            // so Alt with the letter works from such a control too.
            if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && mnemonic(dialog, ch)) return TRUE;
            break;
        }
        case WM_SYSCHAR:
            if (mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
            break;
        default: break;
    }
    // The message is dispatched here and TRUE returned, so a caller must dispatch only after
    // FALSE, or the window would get it twice.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
