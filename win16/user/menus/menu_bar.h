// A window's menu bar: where its titles lie and how it is drawn.
#pragma once

#include <vector>

#include "user/window.h"

namespace win16::user {

// The bar on the window (outer coordinates), without the line beneath it; empty without a bar.
RECT menu_bar_rect(const Window& w);
// One rectangle a title of the window's menu bar, in outer coordinates.
std::vector<RECT> menu_bar_titles(const Window& w);
// The title under a screen point, or -1.
int menu_bar_title_at(const Window& w, POINT screen);
// The window manager's hook: draws the bar, the title being tracked selected.
void paint_menu_bar(HWND hwnd, HDC dc, const RECT& bar);

}  // namespace win16::user
