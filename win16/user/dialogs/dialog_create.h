// Making a dialog window and its controls from a template.
#pragma once

#include "win16/resources.h"
#include "win16/user.h"

namespace win16::dialogs {

// Creates the dialog hidden, with its controls, and sends WM_INITDIALOG; shows it when the
// template says WS_VISIBLE and `show` allows. 0 when the window or a control cannot be made.
HWND create_from_template(HINSTANCE instance, const DialogResource& resource, const char* template_name, HWND parent,
                          DLGPROC proc, bool modal, LPARAM init_param = 0);

// Runs a dialog made from a template modally, as DialogBox does; -1 when it cannot be made.
int run_modal_template(HINSTANCE instance, const DialogResource& resource, const char* template_name, HWND owner,
                       DLGPROC proc, LPARAM init_param = 0);

}  // namespace win16::dialogs
