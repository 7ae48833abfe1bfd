// The menus USER keeps: a table of counted menu objects behind the HMENU handles, each a
// list of items of which a pop-up item owns a menu of its own.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace win16::user {

struct MenuEntry {
    std::string text;  // '&' marks the underlined letter; empty for a separator
    WORD id = 0;       // the command; 0 for separators and pop-ups
    UINT flags = 0;    // MF_ values
    HMENU popup;       // the pop-up's own menu when MF_POPUP is set
};

struct Menu {
    std::vector<MenuEntry> items;
};

// nullptr for a handle that is not (or no longer) a menu.
Menu* find_menu_object(HMENU menu);

// The upper-case letter that follows a single '&', or 0.
WORD mnemonic_of(const std::string& text);

}  // namespace win16::user
