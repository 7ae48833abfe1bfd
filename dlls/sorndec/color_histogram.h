// Colour statistics of a photo on a 5-5-5 grid: how many pixels fall in each cell and
// where in the cell they lie on average, so the palette gets true means, not cell centres.
// Beside them: whether every pixel seen was grey, and, while there are few, the exact
// colours seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "palette.h"

namespace sorndec {

// The mean colour of the pixels of one occupied cell, and how many there were.
struct ColorSample {
    float r = 0;
    float g = 0;
    float b = 0;
    std::uint32_t weight = 0;
};

class ColorHistogram {
public:
    // `exact_colors`: up to how many distinct colours to keep track of (0: none).
    explicit ColorHistogram(unsigned exact_colors = 0);

    // Counts every `step`-th pixel of a row of 3-byte pixels in R, G, B order.
    void add_rgb_row(const BYTE* row, std::size_t width, std::size_t step);
    // The same for B, G, R order (a true-colour DIB row).
    void add_bgr_row(const BYTE* row, std::size_t width, std::size_t step);

    std::vector<ColorSample> samples() const;
    bool all_gray() const { return mixed_ == 0; }
    // The distinct colours seen, in ascending order of their RGB value, when there were no
    // more than asked for; otherwise an empty palette.
    Palette exact_colors() const;

private:
    struct Cell {
        std::uint32_t count = 0;
        // Offsets within the cell (0-7) summed: no overflow even for 8192 x 8192 pixels.
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
    };
    void add(unsigned r, unsigned g, unsigned b) {
        Cell& cell = cells_[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
        cell.count++;
        cell.r += r & 7;
        cell.g += g & 7;
        cell.b += b & 7;
        mixed_ |= (r ^ g) | (g ^ b);
        if (tracking_) track(r << 16 | g << 8 | b);
    }
    void track(std::uint32_t rgb);
    // Pixel x's red at row[3 * x + kRed], green at + 1, blue at + kBlue.
    template <int kRed, int kBlue>
    void add_row(const BYTE* row, std::size_t width, std::size_t step);

    std::vector<Cell> cells_;
    unsigned mixed_ = 0;
    // Open addressing over twice the slots asked for; tracking stops once there are more.
    unsigned exact_limit_;
    bool tracking_;
    std::vector<std::uint32_t> slots_;
    unsigned distinct_ = 0;
};

}  // namespace sorndec
