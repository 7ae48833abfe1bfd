#include "color_histogram.h"

namespace sorndec {

ColorHistogram::ColorHistogram() : cells_(32768) {}

void ColorHistogram::add_rgb_row(const BYTE* row, std::size_t width, std::size_t step) {
    for (std::size_t x = 0; x < width; x += step) add(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
}

void ColorHistogram::add_bgr_row(const BYTE* row, std::size_t width, std::size_t step) {
    for (std::size_t x = 0; x < width; x += step) add(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

std::vector<ColorSample> ColorHistogram::samples() const {
    std::vector<ColorSample> out;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        if (cell.count == 0) continue;
        const float n = static_cast<float>(cell.count);
        ColorSample s;
        s.r = static_cast<float>((i >> 10) << 3) + static_cast<float>(cell.r) / n;
        s.g = static_cast<float>(((i >> 5) & 31) << 3) + static_cast<float>(cell.g) / n;
        s.b = static_cast<float>((i & 31) << 3) + static_cast<float>(cell.b) / n;
        s.weight = cell.count;
        out.push_back(s);
    }
    return out;
}

}  // namespace sorndec
