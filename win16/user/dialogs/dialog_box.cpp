// CreateDialog, DialogBox and EndDialog: modeless dialogs live on in the program's own loop;
// a modal dialog runs a loop of its own that still delivers every other window's messages.
#include <vector>

#include "user/dialogs/dialog_create.h"
#include "user/dialogs/dialog_state.h"
#include "win16/inspect.h"

using namespace win16::dialogs;

namespace {

// A dialog's owner is the top-level window of the window it was given.
HWND top_level_of(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

// While a system-modal dialog is open no other window takes input: the others are disabled
// and those that were enabled get their input back afterwards.
std::vector<HWND> disable_all_but(HWND dialog) {
    std::vector<HWND> disabled;
    for (const auto& w : win16::inspect::top_level_windows()) {
        if (w.hwnd == dialog || !w.enabled) continue;
        EnableWindow(w.hwnd, FALSE);
        disabled.push_back(w.hwnd);
    }
    return disabled;
}

int run_modal(HWND dialog, HWND owner, bool system_modal) {
    const bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    std::vector<HWND> disabled;
    if (system_modal) disabled = disable_all_but(dialog);

    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);

    MSG msg{};
    while (Dialog* d = find_dialog(dialog)) {
        if (d->ended) break;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit message belongs to the program's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    const Dialog* d = find_dialog(dialog);
    const int result = d ? d->result : -1;
    for (HWND w : disabled) {
        if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    // The owner gets its input back before the dialog goes, so activation returns to it.
    if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    return result;
}

}  // namespace

namespace win16::dialogs {

int run_modal_template(HINSTANCE instance, const DialogResource& resource, const char* template_name, HWND owner,
                       DLGPROC proc, LPARAM init_param) {
    register_dialog_class();
    const HWND top_owner = top_level_of(owner);
    DialogResource hidden = resource;
    hidden.style &= ~WS_VISIBLE;
    const HWND dialog = create_from_template(instance, hidden, template_name, top_owner, proc, true, init_param);
    if (!dialog) return -1;
    return run_modal(dialog, top_owner, (resource.style & DS_SYSMODAL) != 0);
}

}  // namespace win16::dialogs

HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc) {
    register_dialog_class();
    const DialogResource* resource = win16::find_dialog(instance, template_name);
    if (!resource) return HWND();
    const char* name = IS_INTRESOURCE(template_name) ? "" : template_name;
    return create_from_template(instance, *resource, name, parent, proc, false);
}

int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
    const DialogResource* resource = win16::find_dialog(instance, template_name);
    if (!resource) return -1;
    const char* name = IS_INTRESOURCE(template_name) ? "" : template_name;
    return run_modal_template(instance, *resource, name, owner, proc);
}

void EndDialog(HWND dialog, int result) {
    Dialog* d = find_dialog(dialog);
    if (!d) return;
    d->ended = true;
    d->result = result;
}
