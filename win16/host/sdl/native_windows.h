// Keeps one borderless native window for each visible top-level window of ours, placed,
// titled, stacked and painted as our window manager says.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "win16/inspect.h"
#include "win16/types.h"

namespace win16::sdl {

class NativeWindows {
public:
    NativeWindows(int screen_width, int screen_height);
    ~NativeWindows();
    NativeWindows(const NativeWindows&) = delete;
    NativeWindows& operator=(const NativeWindows&) = delete;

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
    // Shows our cursor's shape and visibility now, without a whole sync.
    void sync_cursor();

    // What syncs have shown so far: each upload is one window's changed rectangles (or all
    // of it), converted and handed to the desktop.
    struct PaintCounters {
        std::uint64_t uploads = 0;
        std::uint64_t whole_uploads = 0;
        std::uint64_t rects = 0;
        std::uint64_t pixels = 0;
    };
    const PaintCounters& painted() const { return painted_; }

private:
    struct Native {
        SDL_Window* window = nullptr;
        RECT placed{0, 0, 0, 0};
        bool shown = false;
        bool full_screen = false;
        HWND owner;
        // Set when the next paint must show the whole window (new, shown again, exposed);
        // what the last paint filled, to see a move, a resize or a remade surface.
        bool repaint_whole = true;
        SDL_Surface* painted_surface = nullptr;
        RECT painted_at{0, 0, 0, 0};
        int painted_w = 0;
        int painted_h = 0;
    };

    Native& create_native(HWND hwnd, const RECT& outer, bool full_screen, bool unmanaged);
    void place(Native& native, const RECT& outer);
    void paint(Native& native, const inspect::WindowInfo& window);
    void grab(Native& native, bool on);

    int screen_width_;
    int screen_height_;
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
