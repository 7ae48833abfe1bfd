#include "gray_dither.h"

#include <algorithm>

#include "band_sweep.h"

namespace sorndec {
namespace {

// A dithered value never strays more than 8 levels past 0 or 255 (every error is at most
// half a step of 17), so one table maps it to its ramp index (low byte) and the error left
// (high byte, signed).
constexpr int kSlack = 16;

struct QuantiseTable {
    std::array<std::int16_t, 256 + 2 * kSlack> entry{};
    QuantiseTable() {
        for (int v = -kSlack; v < 256 + kSlack; ++v) {
            const int level = std::clamp(v, 0, 255);
            const int k = (level + 8) / 17;
            entry[static_cast<std::size_t>(v + kSlack)] = static_cast<std::int16_t>((level - 17 * k) * 256 + k);
        }
    }
};

const QuantiseTable kTable;

// One row's progress: the pixels it rewrites, what the row above owes it (cell x + 1 for
// pixel x) and the cells it fills for the row below, one behind.
struct Row {
    BYTE* pixels;
    const std::int16_t* owed;
    std::int16_t* below;
    int ahead = 0;  // 7/16 of the last error
    int behind_below = 0;
    int below_so_far = 0;
};

[[gnu::always_inline]] inline void step(const std::int16_t* __restrict table, Row& r, std::ptrdiff_t x) {
    const int v = r.pixels[x] + ((r.ahead + r.owed[x + 1] + 8) >> 4);
    const int entry = table[v + kSlack];
    const int e = entry >> 8;
    r.pixels[x] = static_cast<BYTE>(entry & 0xFF);
    r.below[x] = static_cast<std::int16_t>(r.behind_below + 3 * e);  // the cell of pixel x - 1
    r.behind_below = r.below_so_far + 5 * e;
    r.below_so_far = e;
    r.ahead = 7 * e;
}

inline void finish(Row& r, std::size_t width) {
    r.below[width] = static_cast<std::int16_t>(r.behind_below);  // the last pixel's own cell
    r.below[width + 1] = 0;
}

}  // namespace

GrayDither::GrayDither(std::size_t width) : width_(width) {
    for (auto& e : errors_) e.assign(width + 2, 0);
}

void GrayDither::map_rows(BYTE* const* rows, unsigned count) {
    for (unsigned done = 0; done < count; done += kBand) map_band(rows + done, std::min(kBand, count - done));
}

void GrayDither::map_band(BYTE* const* rows, unsigned count) {
    const std::int16_t* table = kTable.entry.data();
    const auto width = static_cast<std::ptrdiff_t>(width_);
    if (count < kBand || width < 8) {
        for (unsigned j = 0; j < count; ++j) {
            Row r{rows[j], errors_[0].data(), errors_[1].data()};
            for (std::ptrdiff_t x = 0; x < width; ++x) step(table, r, x);
            finish(r, width_);
            std::swap(errors_[0], errors_[1]);
        }
        return;
    }
    Row r0{rows[0], errors_[0].data(), errors_[1].data()};
    Row r1{rows[1], errors_[1].data(), errors_[2].data()};
    Row r2{rows[2], errors_[2].data(), errors_[3].data()};
    Row r3{rows[3], errors_[3].data(), errors_[4].data()};
    sweep_band(
        width, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(table, r0, x); }, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(table, r1, x); },
        [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(table, r2, x); }, [&](std::ptrdiff_t x) __attribute__((always_inline)) { step(table, r3, x); });
    finish(r0, width_);
    finish(r1, width_);
    finish(r2, width_);
    finish(r3, width_);
    // The band's last row owes the next band's first row.
    std::swap(errors_[0], errors_[4]);
}

}  // namespace sorndec
