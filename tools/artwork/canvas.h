// A 16-colour picture being drawn: one palette index a pixel, over the standard VGA colours
// that every 16-colour Windows display shows the same way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace artwork {

struct Color {
    std::uint8_t r, g, b;
};

enum Vga : std::uint8_t {
    kBlack,
    kDarkRed,
    kDarkGreen,
    kDarkYellow,
    kDarkBlue,
    kDarkMagenta,
    kDarkCyan,
    kLightGray,
    kDarkGray,
    kRed,
    kGreen,
    kYellow,
    kBlue,
    kMagenta,
    kCyan,
    kWhite,
};

const std::array<Color, 16>& vga_palette();
std::uint8_t nearest_vga(Color c);

class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    void set(int x, int y, std::uint8_t index);  // ignores points outside

    void fill_rect(int x, int y, int w, int h, std::uint8_t index);
    void frame_rect(int x, int y, int w, int h, int thickness, std::uint8_t index);
    void fill_circle(int cx, int cy, int radius, std::uint8_t index);
    // Fills below the line through the points (a ridge), down to `bottom`.
    void fill_below(const std::vector<std::array<int, 2>>& ridge, int bottom, std::uint8_t index);
    // Mixes `color` over the pixel by `coverage` (0..255), then takes the nearest VGA colour.
    void blend(int x, int y, Color color, int coverage);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace artwork
