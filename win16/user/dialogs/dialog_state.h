// What the dialog manager keeps for each open dialog.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace win16::dialogs {

// The dialog manager's own window class, as Windows named it.
constexpr const char* kDialogClass = "#32770";

struct Dialog {
    DLGPROC proc = nullptr;
    std::string template_name;
    bool modal = false;
    bool ended = false;
    int result = 0;
    WORD default_id = 0;  // 0: no default push button
    HWND saved_focus;     // the control that had the focus when the dialog was deactivated
};

Dialog* find_dialog(HWND hwnd);
// find_dialog, or the record made for the dialog being created, which this window takes.
Dialog* claim_dialog(HWND hwnd);
// The record a dialog about to be created takes over at its first message.
void expect_dialog(const Dialog& dialog);
void cancel_expected_dialog();
void forget_dialog(HWND hwnd);
bool is_dialog(HWND hwnd);

// Every open dialog, most recently created first.
std::vector<HWND> open_dialogs();

LRESULT default_dialog_handling(HWND hwnd, Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void register_dialog_class();

}  // namespace win16::dialogs
