// The system menu's items.
#pragma once

#include <vector>

#include "user/menus/popup_menu.h"
#include "user/window.h"

namespace win16::user {

std::vector<PopupItem> system_menu_items(const Window& w);

}  // namespace win16::user
