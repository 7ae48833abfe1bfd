// A window surface with a DC on it, on a display chosen by the test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win16/display.h"
#include "win16/presentation.h"
#include "win16/window_surfaces.h"

namespace win16::gdi::testing {

class SurfaceDc {
public:
    explicit SurfaceDc(int width = 32, int height = 24) {
        surface_ = create_surface(width, height);
        DcTarget target;
        target.surface = surface_;
        target.clip = RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
        dc_ = open_window_dc(kWindow, target);
    }
    ~SurfaceDc() {
        close_window_dc(kWindow, dc_);
        destroy_surface(surface_);
    }
    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;

    HDC dc() const { return dc_; }
    Surface* surface() const { return surface_; }

    // One character a pixel of row y from x0 to x1 (excluded): the key of its colour in
    // `legend`, '?' for a colour not in it.
    std::string row(int y, int x0, int x1, const std::vector<std::pair<char, COLORREF>>& legend) const {
        std::string out;
        for (int x = x0; x < x1; ++x) {
            const COLORREF c = GetPixel(dc_, x, y);
            char key = '?';
            for (const auto& [k, color] : legend) {
                if (color == c) key = k;
            }
            out += key;
        }
        return out;
    }

    static constexpr HWND kWindow = HWND(WORD{0x4242});

private:
    Surface* surface_ = nullptr;
    HDC dc_;
};

inline void use_display(int width, int height, display::Depth depth) {
    display::configure(display::Mode{width, height, depth});
}

inline bool same_counts(const ObjectCounts& a, const ObjectCounts& b) {
    return a.dc == b.dc && a.bitmap == b.bitmap && a.palette == b.palette && a.brush == b.brush && a.pen == b.pen &&
           a.font == b.font;
}

}  // namespace win16::gdi::testing
