// The full-screen window's surface (1920 × 1080) with its DC, and a converted 1620 × 1080
// photo in a memory DC, placed where show_photo centres it.
#pragma once

#include <windows.h>

#include "photo_dib.h"
#include "win16/display.h"
#include "win16/presentation.h"
#include "win16/window_surfaces.h"

namespace bench {

class PhotoScreen {
public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;
    static constexpr int kPhotoWidth = 1620;
    static constexpr int kPhotoHeight = 1080;
    // show_photo's offsets: half of what the last pixel's place exceeds the photo by.
    static constexpr int kX = (kWidth - 1 - kPhotoWidth) / 2;
    static constexpr int kY = 0;

    explicit PhotoScreen(win16::display::Depth depth) {
        win16::display::configure(win16::display::Mode{kWidth, kHeight, depth});
        surface_ = win16::gdi::create_surface(kWidth, kHeight);
        const win16::gdi::DcTarget target{surface_, POINT{0, 0}, RECT{0, 0, kWidth, kHeight}};
        dc_ = win16::gdi::open_window_dc(kWindow, target);
        const PhotoDib photo(kPhotoWidth, kPhotoHeight, depth == win16::display::Depth::TrueColor ? 24 : 8,
                             depth == win16::display::Depth::TrueColor ? 0 : 236);
        picture_ = photo.convert(dc_);
        picture_dc_ = CreateCompatibleDC(dc_);
        held_ = SelectObject(picture_dc_, picture_);
        brush_ = CreateSolidBrush(RGB(40, 160, 220));
        held_brush_ = SelectObject(dc_, brush_);
    }
    ~PhotoScreen() {
        SelectObject(dc_, held_brush_);
        DeleteObject(brush_);
        SelectObject(picture_dc_, held_);
        DeleteDC(picture_dc_);
        DeleteObject(picture_);
        win16::gdi::close_window_dc(kWindow, dc_);
        win16::gdi::destroy_surface(surface_);
    }
    PhotoScreen(const PhotoScreen&) = delete;
    PhotoScreen& operator=(const PhotoScreen&) = delete;

    HDC dc() const { return dc_; }
    HDC picture_dc() const { return picture_dc_; }
    const win16::gdi::Surface* surface() const { return surface_; }

    // The pixels the surface's changes name since they were last taken.
    long long take_changed_area() const {
        const win16::gdi::SurfaceChanges changes = win16::gdi::take_surface_changes(surface_);
        if (changes.whole) return static_cast<long long>(kWidth) * kHeight;
        long long area = 0;
        for (const auto& r : changes.rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        return area;
    }

private:
    static constexpr HWND kWindow = HWND(WORD{1});
    win16::gdi::Surface* surface_ = nullptr;
    HDC dc_;
    HBITMAP picture_;
    HDC picture_dc_;
    HGDIOBJ held_;
    HBRUSH brush_;
    HGDIOBJ held_brush_;
};

}  // namespace bench
