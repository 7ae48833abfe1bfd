// The window manager's own modal interactions: the system menu and moving a window.
#pragma once

#include "win16/types.h"

namespace win16::user {

enum class StartedBy { Keyboard, Mouse };

// Shows the system menu of a top-level window and runs it until an item is chosen (its
// command is posted as WM_SYSCOMMAND) or the menu is dismissed.
void track_system_menu(HWND hwnd, StartedBy how);
// Moves a window with the arrow keys (Enter keeps, Esc puts it back) or by dragging: true
// when it moved.
bool track_move(HWND hwnd, StartedBy how);
// Presses a caption box: true when the button was released over it.
bool track_box_press(HWND hwnd, const RECT& box_on_window);

}  // namespace win16::user
