/*
 * Bins pixels by the top five bits of each channel and sums the low three bits, from which
 * samples() rebuilds each occupied cell's mean colour. Rows in either byte order feed the same
 * counters, so results cover all rows added so far. Beside the cells, a hash set follows exact
 * colours until one too many turns up; the cells count on regardless.
 */
#include "color_histogram.h"

#include <algorithm>

namespace sorndec {
namespace {

// Colours fill only the low 24 bits, so none can equal this marker.
constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

}  // namespace

// Twice as many slots as colours keeps the table at most half full, so a probe in track() always
// meets an empty slot.
ColorHistogram::ColorHistogram(unsigned exact_colors)
    : cells_(32768),
      exact_limit_(exact_colors),
      tracking_(exact_colors > 0),
      slots_(tracking_ ? 2 * exact_colors : 0, kEmpty) {}

template <int kRed, int kBlue>
void ColorHistogram::add_row(const BYTE* row, std::size_t width, std::size_t step) {
    if (tracking_) {
        for (std::size_t x = 0; x < width; x += step) add(row[3 * x + kRed], row[3 * x + 1], row[3 * x + kBlue]);
        return;
    }
    // Without exact colours to follow: the cells and whether a pixel was not gray, no more.
    Cell* cells = cells_.data();
    unsigned mixed = 0;
    for (std::size_t x = 0; x < width; x += step) {
        const unsigned r = row[3 * x + kRed];
        const unsigned g = row[3 * x + 1];
        const unsigned b = row[3 * x + kBlue];
        Cell& cell = cells[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
        cell.count++;
        cell.r += r & 7;
        cell.g += g & 7;
        cell.b += b & 7;
        // Stays 0 only while r, g and b are equal in each pixel.
        mixed |= (r ^ g) | (g ^ b);
    }
    mixed_ |= mixed;
}

void ColorHistogram::add_rgb_row(const BYTE* row, std::size_t width, std::size_t step) {
    add_row<0, 2>(row, width, step);
}

void ColorHistogram::add_bgr_row(const BYTE* row, std::size_t width, std::size_t step) {
    add_row<2, 0>(row, width, step);
}

void ColorHistogram::track(std::uint32_t rgb) {
    const std::size_t last = slots_.size() - 1;
    std::size_t at = (rgb * 2654435761u) % slots_.size();
    while (slots_[at] != kEmpty) {
        if (slots_[at] == rgb) return;
        at = at == last ? 0 : at + 1;
    }
    // Repeats have returned above, so exactly exact_limit_ distinct colours still fit.
    if (distinct_ == exact_limit_) {  // one more than wanted: no exact palette
        tracking_ = false;
        return;
    }
    slots_[at] = rgb;
    ++distinct_;
}

std::vector<ColorSample> ColorHistogram::samples() const {
    std::vector<ColorSample> out;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        if (cell.count == 0) continue;
        const float n = static_cast<float>(cell.count);
        ColorSample s;
        // Red values 25 and 30 share cell 3: 24 + (1 + 6) / 2 = 27.5.
        s.r = static_cast<float>((i >> 10) << 3) + static_cast<float>(cell.r) / n;
        s.g = static_cast<float>(((i >> 5) & 31) << 3) + static_cast<float>(cell.g) / n;
        s.b = static_cast<float>((i & 31) << 3) + static_cast<float>(cell.b) / n;
        s.weight = cell.count;
        out.push_back(s);
    }
    return out;
}

Palette ColorHistogram::exact_colors() const {
    Palette palette;
    if (!tracking_ || exact_limit_ == 0) return palette;
    std::vector<std::uint32_t> seen;
    for (std::uint32_t rgb : slots_) {
        if (rgb != kEmpty) seen.push_back(rgb);
    }
    // Slot order depends on the hash and on arrival; sorting makes the palette independent of
    // both.
    std::sort(seen.begin(), seen.end());
    for (std::uint32_t rgb : seen) {
        palette.colors[palette.count++] = {static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                           static_cast<BYTE>(rgb)};
    }
    return palette;
}

}  // namespace sorndec
