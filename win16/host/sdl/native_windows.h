// Keeps one borderless native window for each visible top-level window of ours, placed,
// titled, stacked and painted as our window manager says.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "win16/inspect.h"
#include "host/sdl/screen_hold.h"
#include "host/sdl/x_window_manager.h"
#include "win16/sdl_host_entry.h"
#include "win16/types.h"

namespace win16::sdl {

class NativeWindows {
public:
    // The screen is the primary monitor: `desktop` (null when SDL is not on X) says where
    // it lies on the X display.
    NativeWindows(int screen_width, int screen_height, const XDesktop* desktop);
    ~NativeWindows();
    NativeWindows(const NativeWindows&) = delete;
    NativeWindows& operator=(const NativeWindows&) = delete;

    // Gives the desktop back and destroys every native window, while SDL still runs.
    void close();

    // Brings the native windows in line with ours and shows their finished pixels.
    void sync();
    // Ours for a native window id, or 0.
    HWND window_of(Uint32 native_id) const;
    // The screen position of a native window's top-left corner.
    POINT origin_of(Uint32 native_id) const;
    // The next sync raises our top window above the desktop's other windows, even when it
    // was our top window before (a request of another program of the session to raise it).
    void raise_top_again() { top_ = HWND(); }
    // Our window follows a move the desktop made by its caption.
    void follow_move(Uint32 native_id, int x, int y);
    // The desktop lost a native window's pixels (exposed) or remade its surface (resized):
    // the next sync shows all of it again.
    void repaint_whole(Uint32 native_id);
    // The desktop iconified a native window, or brought it back (its window manager's own
    // minimise and restore) while ours is `minimized` or not: the system command that makes
    // ours follow, if any.
    std::optional<WPARAM> iconified_by_desktop(Uint32 native_id, bool iconified, bool minimized);
    // Shows our cursor's shape and visibility now, without a whole sync.
    void sync_cursor();

    // What syncs have shown so far.
    using PaintCounters = sdl::PaintCounters;
    const PaintCounters& painted() const { return painted_; }

    // Where the pointer is in screen coordinates, wherever it is on the desktop.
    std::optional<POINT> pointer() const;
    // The hold of the full-screen window, while it is shown.
    ScreenHold& hold() { return hold_; }
    // Keeps the hold between syncs: the grabs, and our windows on top.
    void keep_hold() { hold_.keep(over_full_screen_); }
    // A point given in the X root window's coordinates, on our screen.
    POINT from_root(int x, int y) const;

private:
    struct Native {
        SDL_Window* window = nullptr;
        RECT placed{0, 0, 0, 0};
        bool shown = false;
        bool full_screen = false;
        bool unmanaged = false;
        bool iconified = false;                // the window manager keeps it as its iconified window
        Uint64 desktop_pending_until = 0;      // the manager iconified or restored it: till then
        bool desktop_wants_minimized = false;  // what it asked for then
        HWND owner;
        // Set when the next paint must show the whole window (new, shown again, exposed);
        // what the last paint filled, to see a move, a resize or a remade surface.
        bool repaint_whole = true;
        SDL_Surface* painted_surface = nullptr;
        RECT painted_at{0, 0, 0, 0};
        int painted_w = 0;
        int painted_h = 0;
    };

    Native& create_native(HWND hwnd, const RECT& outer, bool full_screen, bool unmanaged, HICON icon);
    bool sync_iconified(Native& native, const inspect::WindowInfo& w);
    static HICON program_icon(const std::vector<inspect::WindowInfo>& windows, const inspect::WindowInfo& w);
    // The outline of a move under way, over every window on the display.
    void sync_outline();
    void place(Native& native, const RECT& outer);
    void paint(Native& native, const inspect::WindowInfo& window);
    void grab(Native& native, bool on);
    void show(Native& native);
    void hide(Native& native);
    std::vector<SDL_Window*> all_windows() const;

    int screen_width_;
    int screen_height_;
    const XDesktop* desktop_;
    POINT origin_{0, 0};  // the screen's top-left corner on the X display
    ScreenHold hold_;
    std::unique_ptr<DragOutline> outline_;       // on X only
    std::vector<SDL_Window*> over_full_screen_;  // ours shown over the full-screen window, top first
    bool leave_focus_ = false;                   // the full-screen window gave the focus back to another program
    std::map<WORD, Native> natives_;
    HWND top_;
    HWND focused_;
    std::vector<std::uint32_t> scratch_;  // a rectangle's pixels, for window surfaces of other formats
    std::vector<SDL_Rect> upload_;
    PaintCounters painted_;
    SDL_Cursor* cursor_ = nullptr;
    int cursor_kind_ = -1;
};

}  // namespace win16::sdl
