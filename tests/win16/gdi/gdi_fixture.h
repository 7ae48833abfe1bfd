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

// A memory DC with a bitmap compatible with `reference`, filled with one colour.
struct MemoryBitmap {
    MemoryBitmap(HDC reference, int w, int h, COLORREF color) {
        dc = CreateCompatibleDC(reference);
        bitmap = CreateCompatibleBitmap(reference, w, h);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A LOGPALETTE of the given colours in a buffer that really holds them all.
struct LogicalPalette {
    explicit LogicalPalette(const std::vector<COLORREF>& colors, BYTE flags = 0) {
        bytes.assign(4 + 4 * colors.size(), 0);
        auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            bytes[4 + 4 * i] = GetRValue(colors[i]);
            bytes[5 + 4 * i] = GetGValue(colors[i]);
            bytes[6 + 4 * i] = GetBValue(colors[i]);
            bytes[7 + 4 * i] = flags;
        }
    }
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(bytes.data()); }
    std::vector<std::uint8_t> bytes;
};

inline void use_display(int width, int height, display::Depth depth) {
    display::configure(display::Mode{width, height, depth});
}

inline bool same_counts(const ObjectCounts& a, const ObjectCounts& b) {
    return a.dc == b.dc && a.bitmap == b.bitmap && a.palette == b.palette && a.brush == b.brush && a.pen == b.pen &&
           a.font == b.font;
}

}  // namespace win16::gdi::testing
