// Operations shared between the parts of the window manager: activation and focus,
// showing and hiding, repainting, surfaces, and the hooks later parts of USER fill in.
#pragma once

#include "user/window.h"

namespace win16::user {

// --- activation and focus (activation.cpp) -------------------------------------------
// Makes `w` (a top-level window, or null for none of ours) the active window; `how` is
// WA_ACTIVE or WA_CLICKACTIVE.
void activate(Window* w, WPARAM how);
// The window is being hidden or destroyed: activation and focus leave it and its children.
void move_activation_away(Window* w);
HWND set_focus(HWND hwnd);
// The window to activate when `leaving` stops being active: its owner, else the topmost
// visible, enabled top-level window.
Window* next_window_to_activate(const Window* leaving);
// The window that bringing `w` to the top activates: its last active pop-up while that is
// still shown and enabled, else `w` itself.
Window* last_active_popup(Window* w);

// --- show and position (show_window.cpp, move_window.cpp) ----------------------------
void set_window_rect(Window& w, const RECT& outer, bool repaint);
void minimize(Window& w, bool activate_next);
void restore(Window& w);

// --- repaint (paint.cpp) -------------------------------------------------------------
// Marks a client rectangle (null: the whole client area) to be repainted.
void invalidate(Window& w, const RECT* client_rect, bool erase);
// The whole window and, unless it clips them, its children; redraws the non-client area.
void invalidate_all(Window& w);
// Repaint request for the area a window uncovers in its parent when it hides or moves.
void invalidate_parent_area(const Window& w);

// --- surfaces (window_surface.cpp) ---------------------------------------------------
void attach_surface(Window& w);
void fit_surface(Window& w);
void detach_surface(Window& w);

// --- minimised windows (minimized_icons.cpp) -----------------------------------------
RECT take_icon_slot(Window& w);
void release_icon_slot(Window& w);

// --- cursor (cursor.cpp) -------------------------------------------------------------
void release_capture_of(HWND hwnd);

// --- hooks for parts of USER that come later (create_window.cpp) ---------------------
struct Hooks {
    // The menu bar a window of this class gets (LoadMenu of the class menu name), or null.
    HMENU (*load_class_menu)(HINSTANCE instance, const WindowClass& cls) = nullptr;
    // Draws the menu bar into the window DC, in the bar's rectangle.
    void (*paint_menu_bar)(HWND hwnd, HDC dc, const RECT& bar) = nullptr;
    // Called when a window goes, before its record is deleted (menus, dialog data).
    void (*window_destroyed)(HWND hwnd) = nullptr;
};
Hooks& hooks();

}  // namespace win16::user
