// Moving through a dialog's controls: tab stops, groups and mnemonics, in template order.
#pragma once

#include "win16/user.h"

namespace win16::dialogs {

HWND first_tab_item(HWND dialog);
// The next (or previous) visible, enabled control with WS_TABSTOP, wrapping around.
HWND next_tab_item(HWND dialog, HWND from, bool previous);
// The next (or previous) visible, enabled control of `from`'s WS_GROUP group, wrapping.
HWND next_group_item(HWND dialog, HWND from, bool previous);
// Gives a control the focus the way the dialog manager does: an edit's text is selected.
void set_dialog_focus(HWND dialog, HWND control);
// The control whose text marks `ch` with '&', or 0.
HWND mnemonic_control(HWND dialog, char ch);
// Acts on a mnemonic: a button is clicked, a label passes the focus to the next tab stop.
void activate_mnemonic(HWND dialog, HWND control);

}  // namespace win16::dialogs
