// The full-screen window's surface (1920 × 1080) with its DC, and a converted 1620 × 1080
// photo in a memory DC, placed where show_photo centres it.
#pragma once

#include <windows.h>

#include "photo_dib.h"
#include "win16/display.h"
#include "window_screen.h"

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

    explicit PhotoScreen(win16::display::Depth depth) : screen_(kWidth, kHeight, depth) {
        const PhotoDib photo(kPhotoWidth, kPhotoHeight, depth == win16::display::Depth::TrueColor ? 24 : 8,
                             depth == win16::display::Depth::TrueColor ? 0 : 236);
        picture_ = photo.convert(dc());
        picture_dc_ = CreateCompatibleDC(dc());
        held_ = SelectObject(picture_dc_, picture_);
        brush_ = CreateSolidBrush(RGB(40, 160, 220));
        held_brush_ = SelectObject(dc(), brush_);
    }
    ~PhotoScreen() {
        SelectObject(dc(), held_brush_);
        DeleteObject(brush_);
        SelectObject(picture_dc_, held_);
        DeleteDC(picture_dc_);
        DeleteObject(picture_);
    }
    PhotoScreen(const PhotoScreen&) = delete;
    PhotoScreen& operator=(const PhotoScreen&) = delete;

    HDC dc() const { return screen_.dc(); }
    HDC picture_dc() const { return picture_dc_; }
    const win16::gdi::Surface* surface() const { return screen_.surface(); }
    // The pixels the surface's changes name since they were last taken.
    long long take_changed_area() const { return screen_.take_changed_area(); }

private:
    WindowScreen screen_;
    HBITMAP picture_;
    HDC picture_dc_;
    HGDIOBJ held_;
    HBRUSH brush_;
    HGDIOBJ held_brush_;
};

}  // namespace bench
