/*
 * Registers the window classes for the five controls and for dialogs, each through register_one. A
 * static flag makes the first call do the work, and register_dialog_class leads to the same
 * function, so either entry may be called first or repeatedly.
 */
#include "user/controls/system_classes.h"

#include "user/controls/button.h"
#include "user/controls/edit.h"
#include "user/controls/listbox.h"
#include "user/controls/scrollbar.h"
#include "user/controls/static.h"
#include "user/dialogs/dialog_state.h"
#include "user/window.h"

namespace win16::controls {

namespace {

// Built-in classes outlive a session's reset, as Windows' own classes outlive programs.
void register_one(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
    WNDCLASS wc{};
    // CS_GLOBALCLASS makes a class usable by every program module, not just the one that
    // registered it.
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(HINSTANCE(), cursor);
    wc.lpszClassName = name;
    user::register_builtin_class(wc);
}

}  // namespace

void register_system_classes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // CS_DBLCLKS is what makes a window receive double-click messages; "static" and the dialog
    // class go without.
    register_one("button", button_proc, CS_DBLCLKS, IDC_ARROW);
    register_one("static", static_proc, 0, IDC_ARROW);
    register_one("edit", edit_proc, CS_DBLCLKS, IDC_IBEAM);
    register_one("listbox", listbox_proc, CS_DBLCLKS, IDC_ARROW);
    register_one("scrollbar", scrollbar_proc, CS_DBLCLKS, IDC_ARROW);
    register_one(dialogs::kDialogClass, dialogs::dialog_window_proc, CS_SAVEBITS, IDC_ARROW);
}

}  // namespace win16::controls

namespace win16::dialogs {

void register_dialog_class() { controls::register_system_classes(); }

}  // namespace win16::dialogs
