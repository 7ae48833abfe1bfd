/*
 * Draws shapes and blended pixels into a row-by-row buffer of palette indices, and finds the
 * palette entry closest to a given colour. The shapes end in Canvas::set, which drops points
 * outside, so they may hang over the edges. Blending reads the pixel below, mixes in RGB and goes
 * back to an index through nearest_vga, so the result depends on the order of drawing.
 */
#include "canvas.h"

#include <algorithm>

#include "win16/display.h"

namespace artwork {

const std::array<Color, 16>& vga_palette() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. Pixel values are positions in this table, so its order must match the Vga enum.
    static const std::array<Color, 16> palette = [] {
        std::array<Color, 16> colors{};
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const auto& c = win16::display::kStandardVgaColors[i];
            colors[i] = Color{c[0], c[1], c[2]};
        }
        return colors;
    }();
    return palette;
}

std::uint8_t nearest_vga(Color c) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const Color p = vga_palette()[static_cast<std::size_t>(i)];
        const long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        // Squared differences are weighted, green most and blue least: 10 steps off in green cost
        // 400, in blue 200. On a tie the lower index stays.
        const long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

Canvas::Canvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

void Canvas::set(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = index;
}

void Canvas::fill_rect(int x, int y, int w, int h, std::uint8_t index) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) set(i, j, index);
    }
}

void Canvas::frame_rect(int x, int y, int w, int h, int thickness, std::uint8_t index) {
    fill_rect(x, y, w, thickness, index);
    fill_rect(x, y + h - thickness, w, thickness, index);
    fill_rect(x, y, thickness, h, index);
    fill_rect(x + w - thickness, y, thickness, h, index);
}

void Canvas::fill_circle(int cx, int cy, int radius, std::uint8_t index) {
    for (int j = -radius; j <= radius; ++j) {
        for (int i = -radius; i <= radius; ++i) {
            // The extra radius / 2 rounds off the one-pixel tips: for radius 3 the limit is 10, so
            // (3, 1) is filled as well as (3, 0).
            if (i * i + j * j <= radius * radius + radius / 2) set(cx + i, cy + j, index);
        }
    }
}

void Canvas::fill_below(const std::vector<std::array<int, 2>>& ridge, int bottom, std::uint8_t index) {
    for (std::size_t k = 0; k + 1 < ridge.size(); ++k) {
        const auto [x0, y0] = ridge[k];
        const auto [x1, y1] = ridge[k + 1];
        // The right end is left to the next segment, so the column of the last point is not
        // filled. Points must run from left to right, since a segment going back draws nothing.
        for (int x = x0; x < x1; ++x) {
            // The height is interpolated in whole pixels: from (0, 10) to (4, 20), x = 1 gives 10
            // + 10 * 1 / 4 = 12.
            const int top = y0 + (y1 - y0) * (x - x0) / std::max(1, x1 - x0);
            for (int y = top; y < bottom; ++y) set(x, y, index);
        }
    }
}

void Canvas::blend(int x, int y, Color color, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    if (coverage >= 192) {
        set(x, y, nearest_vga(color));
        return;
    }
    if (coverage < 64) return;  // faint edges would only pick a stray colour
    const Color under = vga_palette()[at(x, y)];
    // Only coverage from 64 to 191 gets here, and the weights add up to 255.
    auto mix = [coverage](int a, int b) {
        return static_cast<std::uint8_t>((a * coverage + b * (255 - coverage)) / 255);
    };
    set(x, y, nearest_vga(Color{mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b)}));
}

}  // namespace artwork
