// The framed landscape of the icon and the loading picture, drawn to any size.
#include <algorithm>

#include "pictures.h"

namespace artwork {

namespace {

// A ridge given in fractions of the picture, turned into pixels of the inner area.
std::vector<std::array<int, 2>> ridge(int x, int y, int w, int h, std::initializer_list<std::array<double, 2>> points) {
    std::vector<std::array<int, 2>> out;
    for (const auto& p : points) out.push_back({x + static_cast<int>(p[0] * w), y + static_cast<int>(p[1] * h)});
    out.back()[0] = x + w;  // reach the right edge whatever the rounding
    return out;
}

}  // namespace

void draw_framed_landscape(Canvas& canvas, int x, int y, int w, int h) {
    const int t = std::max(2, std::min(w, h) / 10);
    canvas.fill_rect(x, y, w, h, kDarkYellow);
    canvas.frame_rect(x, y, w, h, 1, kBlack);
    canvas.fill_rect(x + 1, y + 1, w - 2, 1, kYellow);  // light on the top edge of the wood
    canvas.fill_rect(x + 1, y + 1, 1, h - 2, kYellow);

    const int ix = x + t, iy = y + t, iw = w - 2 * t, ih = h - 2 * t;
    const int bottom = iy + ih;
    canvas.fill_rect(ix, iy, iw, ih, kCyan);
    canvas.fill_circle(ix + iw * 72 / 100, iy + ih * 26 / 100, std::max(1, std::min(iw, ih) / 8), kYellow);

    canvas.fill_below(
        ridge(ix, iy, iw, ih, {{0, 0.62}, {0.25, 0.30}, {0.42, 0.50}, {0.60, 0.24}, {0.85, 0.55}, {1, 0.45}}), bottom,
        kDarkGray);
    // Snow on the peaks: the grey that rises above the snow line turns white.
    const int snow_line = iy + ih * 37 / 100;
    for (int py = iy; py < snow_line; ++py) {
        for (int px = ix; px < ix + iw; ++px) {
            if (canvas.at(px, py) == kDarkGray) canvas.set(px, py, kWhite);
        }
    }
    canvas.fill_below(ridge(ix, iy, iw, ih, {{0, 0.70}, {0.30, 0.58}, {0.62, 0.72}, {1, 0.62}}), bottom, kGreen);
    canvas.fill_below(ridge(ix, iy, iw, ih, {{0, 0.86}, {0.45, 0.78}, {1, 0.90}}), bottom, kDarkGreen);
    canvas.frame_rect(ix - 1, iy - 1, iw + 2, ih + 2, 1, kBlack);
}

IconPicture make_icon() {
    IconPicture icon;
    // A one-pixel clear margin lets the frame stand on the desktop like a picture on a wall.
    for (int i = 0; i < 32; ++i) {
        for (const int edge : {0, 31}) {
            icon.transparent[static_cast<std::size_t>(edge * 32 + i)] = true;
            icon.transparent[static_cast<std::size_t>(i * 32 + edge)] = true;
        }
    }
    draw_framed_landscape(icon.canvas, 1, 1, 30, 30);
    return icon;
}

}  // namespace artwork
