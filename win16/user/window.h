// The window manager's own records: classes and windows, and the lookups every part of
// USER shares. Windows-named functions turn handles into these records in one place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win16/types.h"
#include "win16/user.h"

namespace win16::gdi {
class Surface;
}

namespace win16::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int window_extra = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    std::string menu_name;  // empty when the class has none
    WORD menu_id = 0;       // a menu named by number
    bool builtin = false;   // registered by USER itself ("#32770"-style names)
    std::vector<BYTE> class_extra;
};

// The pending repaint of one window, in client coordinates (a bounding rectangle).
struct UpdateArea {
    bool pending = false;
    bool erase = false;
    bool frame = false;  // a child's frame waits to be drawn at its next BeginPaint
    RECT rect{0, 0, 0, 0};
};

enum class Placement { Normal, Minimized };

struct Window {
    HWND hwnd;
    const WindowClass* window_class = nullptr;
    WNDPROC proc = nullptr;  // the class procedure unless subclassed
    std::string title;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent;  // child windows only
    HWND owner;   // popup and overlapped windows only
    // An unowned window opened on another's behalf (the help viewer for the window that
    // called WinHelp): it counts as that window's pop-up when the window comes to the top.
    HWND opened_for;
    // The window last activated among this one and its pop-ups: what BringWindowToTop
    // activates, as Win16 did.
    HWND last_active_popup;
    HMENU menu;  // top-level: the menu bar; child: the control id
    HINSTANCE instance;
    HTASK task;
    bool foreign = false;  // a window of another task (the DOS box), never drawn by us

    RECT rect{0, 0, 0, 0};         // outer rectangle in the parent's client coordinates (screen for top-level)
    RECT client{0, 0, 0, 0};       // client area relative to the outer rectangle's top-left corner
    RECT normal_rect{0, 0, 0, 0};  // outer rectangle to restore a minimised window to
    Placement placement = Placement::Normal;
    int icon_slot = -1;

    std::vector<HWND> children;  // top of the z-order first, which is creation (tab) order
    std::vector<BYTE> extra;     // the class's window extra bytes
    UpdateArea update;
    bool nc_active = false;          // caption drawn as the active one
    bool minimize_box_down = false;  // the minimise box drawn pressed, while the button holds it
    bool destroying = false;
    bool created = false;             // WM_CREATE has returned
    gdi::Surface* surface = nullptr;  // top-level windows only
};

// --- lookups (window_tree.cpp) -------------------------------------------------------
Window* find(HWND hwnd);  // nullptr for a handle that is not (or no longer) a window
bool is_child_style(const Window& w);
Window* top_level_of(Window* w);
bool is_descendant(const Window* ancestor, const Window* w);  // true also when equal
bool really_visible(const Window& w);                         // the window and every parent are visible
bool really_enabled(const Window& w);                         // the window and every parent are enabled

// Top-level windows, top of the z-order first. The DOS box is not among them.
const std::vector<HWND>& z_order();
void z_insert_top(HWND hwnd);
void z_remove(HWND hwnd);
// Moves a top-level window to the top, its owned windows above it, as Windows keeps them.
void z_raise(Window* w);

Window* create_record(const WindowClass* cls);
void delete_record(HWND hwnd);
std::vector<HWND> all_windows();  // every live window, in handle order

// --- geometry (window_tree.cpp) ------------------------------------------------------
int width(const RECT& r);
int height(const RECT& r);
bool contains(const RECT& r, POINT p);
bool intersect(const RECT& a, const RECT& b, RECT* out);
RECT unite(const RECT& a, const RECT& b);
bool is_empty(const RECT& r);
RECT offset(const RECT& r, int dx, int dy);
POINT client_origin_on_screen(const Window& w);
POINT window_origin_on_screen(const Window& w);
// Where the window's outer (0,0) lies on its top-level window's surface.
POINT window_origin_on_surface(const Window& w);
RECT client_rect_on_screen(const Window& w);

// --- classes (class_registry.cpp) ----------------------------------------------------
// Class names and titles compare without regard to case, as in Windows.
bool same_text_ignoring_case(const std::string& a, LPCSTR b);
const WindowClass* find_class(LPCSTR name);
// For the dialog manager and the window manager's own windows.
ATOM register_builtin_class(const WNDCLASS& wc);

// The one lookup of top-level windows by class and title (find_window.cpp).
HWND find_top_level(LPCSTR class_name, LPCSTR title);

// --- the program's task (window_tree.cpp) --------------------------------------------
HTASK current_task();

}  // namespace win16::user
