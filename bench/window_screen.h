// A top-level window's surface on a display of the size and depth asked, with a DC that
// draws on it, as USER gives a window: what the display benchmarks draw on.
#pragma once

#include <windows.h>

#include <cstdint>

#include "win16/display.h"
#include "win16/presentation.h"
#include "win16/window_surfaces.h"

namespace bench {

class WindowScreen {
public:
    WindowScreen(int width, int height, win16::display::Depth depth) : width_(width), height_(height) {
        win16::display::configure(win16::display::Mode{width, height, depth});
        surface_ = win16::gdi::create_surface(width, height);
        const win16::gdi::DcTarget target{
            surface_, POINT{0, 0}, RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}};
        dc_ = win16::gdi::open_window_dc(kWindow, target);
    }
    ~WindowScreen() {
        win16::gdi::close_window_dc(kWindow, dc_);
        win16::gdi::destroy_surface(surface_);
    }
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    HDC dc() const { return dc_; }
    const win16::gdi::Surface* surface() const { return surface_; }

    // The pixels the surface's changes name since they were last taken (the rectangles may
    // overlap: this is what a host would convert).
    long long take_changed_area() const {
        const win16::gdi::SurfaceChanges changes = win16::gdi::take_surface_changes(surface_);
        if (changes.whole) return static_cast<long long>(width_) * height_;
        long long area = 0;
        for (const auto& r : changes.rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        return area;
    }

private:
    static constexpr HWND kWindow = HWND(WORD{1});
    int width_;
    int height_;
    win16::gdi::Surface* surface_ = nullptr;
    HDC dc_;
};

}  // namespace bench
