// The system menu's items and how they are drawn.
#pragma once

#include <vector>

#include "user/window.h"

namespace win16::user {

struct SystemMenuItem {
    const char* text;  // '&' marks the underlined letter; a tab parts off the shortcut
    WPARAM command;    // 0 for a separator
    bool enabled;
    WORD mnemonic;     // virtual key of the underlined letter
};

std::vector<SystemMenuItem> system_menu_items(const Window& w);
// The pop-up while the system menu is open, else null.
HWND system_menu_popup();
void paint_system_menu(HDC dc, const std::vector<SystemMenuItem>& items, int selected, int menu_width);

}  // namespace win16::user
