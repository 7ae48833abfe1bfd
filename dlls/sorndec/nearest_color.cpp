/*
 * Answers nearest-colour queries exactly through short candidate lists per box, and approximately
 * through a table with one byte per 5-6-5 cell. A table miss searches for the cell's centre with
 * the exact search and stores the index for later lookups. Where AVX2 is present,
 * fill_cell_entries can work out a second table of whole words ahead of the dithering. Candidate
 * lists and table bytes may be filled by several threads at once, but the word table is a plain
 * vector and must be complete before other threads read it.
 */
#include "nearest_color.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "color_dither_avx2.h"
#include "vector_units.h"

namespace sorndec {
namespace {

// Squared distance from `v` to the nearest and the farthest level of [low, high].
void axis_range(int v, int low, int high, int& near, int& far) {
    const int to_low = v - low;
    const int to_high = v - high;
    if (v < low) {
        near = to_low * to_low;
    } else if (v > high) {
        near = to_high * to_high;
    } else {
        near = 0;
    }
    // The farthest level is one of the two ends. For v = 20 and levels 32 to 63, near is 12 * 12 =
    // 144 and far is 43 * 43 = 1849.
    far = std::max(to_low * to_low, to_high * to_high);
}

}  // namespace

NearestColor::NearestColor(const Palette& palette) {
    for (unsigned i = 0; i < palette.count; ++i) {
        colors_.push_back({palette.colors[i].r, palette.colors[i].g, palette.colors[i].b});
    }
}

const std::vector<BYTE>& NearestColor::candidates(int box) const {
    // Threads that arrive meanwhile wait here. Afterwards the list does not change, so the
    // reference can be read without a lock.
    std::call_once(known_[static_cast<std::size_t>(box)], [&] { work_out_candidates(box); });
    return candidates_[static_cast<std::size_t>(box)];
}

void NearestColor::work_out_candidates(int box) const {
    std::vector<BYTE>& list = candidates_[static_cast<std::size_t>(box)];
    // Box 83 is 1 << 6 | 2 << 3 | 3, so its lowest corner is (32, 64, 96).
    const int low[3] = {(box >> 6) << kBoxShift, ((box >> 3) & 7) << kBoxShift, (box & 7) << kBoxShift};
    std::vector<int> nearest(colors_.size());
    int best_far = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        int near_sum = 0;
        int far_sum = 0;
        for (int k = 0; k < 3; ++k) {
            int near = 0;
            int far = 0;
            axis_range(colors_[i][static_cast<std::size_t>(k)], low[k], low[k] + (1 << kBoxShift) - 1, near, far);
            near_sum += near;
            far_sum += far;
        }
        nearest[i] = near_sum;
        best_far = std::min(best_far, far_sum);
    }
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        // An equal distance stays in, because such an entry can tie and win by its lower index.
        // The entry that set best_far also passes, so a palette with colours never leaves a list
        // empty.
        if (nearest[i] <= best_far) list.push_back(static_cast<BYTE>(i));
    }
}

BYTE NearestColor::find(int r, int g, int b) const {
    if (colors_.empty()) return 0;
    // Clamping keeps the box number within 0 to 511, the range of the candidate arrays.
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    const int box = (r >> kBoxShift) << 6 | (g >> kBoxShift) << 3 | (b >> kBoxShift);
    int best = std::numeric_limits<int>::max();
    BYTE best_index = 0;
    for (BYTE i : candidates(box)) {
        const auto& c = colors_[i];
        const int dr = c[0] - r;
        const int dg = c[1] - g;
        const int db = c[2] - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {  // candidates come in index order: ties go to the lower index
            best = d;
            best_index = i;
        }
    }
    return best_index;
}

InverseMap::InverseMap(const Palette& palette)
    : nearest_(palette), table_(std::size_t{1} << 16, kUnfilled), palette_(palette) {
    // With 255 entries the highest index is 254, which still leaves 0xFF free to mark an unfilled
    // cell.
    assert(palette.count <= kUnfilled);
}

bool InverseMap::fill_cell_entries(AbortWatch& watch) {
    if (vector_units() != VectorUnits::Avx2 || palette_.count == 0 || !entries_.empty()) return !watch.stopped();
    // Filled locally and moved in once complete, so after a stop cell_entries() still returns null
    // rather than a partial table.
    std::vector<std::uint32_t> entries(std::size_t{1} << 16);
    const CellFillerAvx2 filler(palette_);
    for (int box = 0; box < NearestColor::kBoxes; ++box) {
        // Finding a box's candidates costs about as much as decoding 256 pixels, and each one
        // weighed for its 128 cells as much as 8.
        if (watch.work(64 + 2 * std::size_t{filler.fill_box(box, entries.data())})) return false;
    }
    entries_ = std::move(entries);
    return true;
}

BYTE InverseMap::fill(unsigned key) const {
    // The centre of the cell stands for every colour in it.
    const int r = static_cast<int>((key >> 11) << 3 | 4);
    const int g = static_cast<int>(((key >> 5) & 63) << 2 | 2);
    const int b = static_cast<int>((key & 31) << 3 | 4);
    const BYTE index = nearest_.find(r, g, b);
    // Relaxed order is enough because the byte stands alone: no other data is read on the strength
    // of it.
    std::atomic_ref<BYTE>(table_[key]).store(index, std::memory_order_relaxed);
    return index;
}

}  // namespace sorndec
