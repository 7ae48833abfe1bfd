// Gives the window manager its menus when the library loads: a window of a class with a
// menu gets its menu bar, the bar is drawn by the menu code, and a window's menu goes
// with the window.
#include "user/menus/menu_bar.h"
#include "user/window_manager.h"
#include "win16/user.h"

namespace win16::user {

namespace {

void (*earlier_window_destroyed)(HWND) = nullptr;

HMENU load_class_menu(HINSTANCE instance, const WindowClass& cls) {
    // The class menu is a resource of the module that registered the class.
    HINSTANCE owner = cls.instance ? cls.instance : instance;
    if (!cls.menu_name.empty()) return LoadMenu(owner, cls.menu_name.c_str());
    if (cls.menu_id) return LoadMenu(owner, MAKEINTRESOURCE(cls.menu_id));
    return HMENU{};
}

void window_destroyed(HWND hwnd) {
    if (Window* w = find(hwnd); w && !is_child_style(*w) && w->menu) {
        DestroyMenu(w->menu);
        w->menu = HMENU{};
    }
    if (earlier_window_destroyed) earlier_window_destroyed(hwnd);
}

[[maybe_unused]] const bool installed = [] {
    Hooks& h = hooks();
    h.load_class_menu = load_class_menu;
    h.paint_menu_bar = paint_menu_bar;
    earlier_window_destroyed = h.window_destroyed;
    h.window_destroyed = window_destroyed;
    return true;
}();

}  // namespace

}  // namespace win16::user
