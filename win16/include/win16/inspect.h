// What a person or another program could observe of the window manager, for the headless
// host's `state` command, screenshots and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win16/host.h"
#include "win16/types.h"

namespace win16::user {

// Input from a host: routed to the capture, focus or pointer window as Windows does.
void inject_input(const host::InputEvent& event);

// The pointer is at `pt` (it moved where the host saw no event, over other programs'
// windows): remembered without a message, so that a window shown under a pointer at rest
// gets no move from it.
void note_pointer_position(POINT pt);

// A DOS application's window is (or no longer is) the active window.
void set_dos_box_active(bool active);

// Destroys every window and forgets the classes, timers, queue, focus and cursor state:
// a clean window manager for the next test or demo run.
void reset_window_manager();

}  // namespace win16::user

namespace win16::inspect {

struct WindowInfo {
    HWND hwnd;
    std::string class_name;
    std::string title;
    DWORD style = 0;
    int id = 0;  // control id of a child window
    HWND parent;
    HWND owner;
    bool visible = false;
    bool minimized = false;
    bool active = false;
    bool enabled = true;
    RECT outer{0, 0, 0, 0};  // screen coordinates
    int client_w = 0;
    int client_h = 0;
    HICON class_icon;  // the icon its class was registered with, or 0
};

std::vector<WindowInfo> top_level_windows();    // top of the z-order first
std::vector<WindowInfo> children(HWND parent);  // in creation (tab) order
std::optional<WindowInfo> window(HWND hwnd);
// An icon's pixels as 0xAARRGGBB, top row first (transparent where its mask shows the
// screen); empty for a system icon or a bad handle.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
IconPixels icon_pixels(HICON icon);

// The outline a move by the mouse or the keyboard shows where the window would go, in
// screen coordinates; nullopt when no move is under way.
std::optional<RECT> drag_outline();

HWND focus();
HWND capture();

struct CursorInfo {
    bool visible = true;
    POINT pos{0, 0};
    std::string shape;  // "arrow", "wait", "ibeam", ... or "none"
};
CursorInfo cursor();

// An open dialog: the template it was made from, and whether DialogBox runs it (modal) or
// CreateDialog made it (modeless).
struct DialogInfo {
    HWND hwnd;
    std::string template_name;
    bool modal = false;
};
std::vector<DialogInfo> open_dialogs();  // most recently created first

// Every message that reaches a window procedure, as it reaches it: `posted` when it came
// through DispatchMessage, else sent (SendMessage, or by USER itself).
struct Delivery {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool posted = false;
};
// One observer at a time; an empty function stops observing.
void observe_deliveries(std::function<void(const Delivery&)> observer);

}  // namespace win16::inspect
