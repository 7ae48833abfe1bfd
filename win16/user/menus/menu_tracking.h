// Running a menu: the menu bar of a window with its pop-ups, or one pop-up on its own (the
// system menu), in a nested message loop until an item is chosen or the menu is dismissed.
#pragma once

#include <vector>

#include "user/menus/popup_menu.h"
#include "user/tracking.h"
#include "win16/messages.h"

namespace win16::user {

// The menu bar by the keyboard: `letter` 0 selects the first title (Alt alone, F10), else
// the title with that underlined letter opens. False when the window has no menu bar.
bool track_menu_bar_keys(HWND hwnd, WORD letter);
// The menu bar by a press of the mouse at a screen point.
bool track_menu_bar_mouse(HWND hwnd, POINT screen);

struct PopupRequest {
    std::vector<PopupItem> items;
    int width = 0;
    POINT at{0, 0};                        // screen
    UINT command_message = WM_SYSCOMMAND;  // what the chosen item's command is posted as
    // A minimised window's menu, opened by a click on its icon: the button is up already,
    // and a second click on the icon soon after the first restores the window.
    bool icon_clicked = false;
};
void track_popup(HWND owner, PopupRequest request, StartedBy how);

// The bar title being tracked on this window, or -1.
int tracked_title(HWND hwnd);
// The open pop-up's window, or null.
HWND tracked_popup_window();

}  // namespace win16::user
