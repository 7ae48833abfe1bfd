// Nearest palette entry of a colour (squared RGB distance), exact, and a lazily filled
// lookup table over a 5-6-5 grid that makes the per-pixel search a single load.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "abort_watch.h"
#include "palette.h"

namespace sorndec {

// Colour space cut into 8 x 8 x 8 boxes of 32 levels a side. Each box keeps, once asked,
// the entries that can be nearest to some colour inside it: those whose smallest distance
// to the box is within the smallest largest distance of any entry. A search then looks at
// a handful of entries instead of all of them.
class NearestColor {
public:
    explicit NearestColor(const Palette& palette);

    static constexpr int kBoxShift = 5;
    static constexpr int kBoxes = 8 * 8 * 8;

    // Several threads may call it at once: each box's candidates are worked out once, by
    // the first thread that needs them.
    BYTE find(int r, int g, int b) const;

    // The entries that can be nearest to a colour of box (r >> 5) << 6 | (g >> 5) << 3 | (b >> 5),
    // in ascending order.
    const std::vector<BYTE>& candidates(int box) const;
    const std::array<int, 3>& color(BYTE index) const { return colors_[index]; }

private:
    void work_out_candidates(int box) const;

    std::vector<std::array<int, 3>> colors_;
    mutable std::array<std::vector<BYTE>, kBoxes> candidates_;
    mutable std::array<std::once_flag, kBoxes> known_;
};

// One map serves every thread dithering a photo, so each cell is searched about once per
// photo instead of once per strip. Cells are filled lazily by whichever thread meets them
// first; two threads filling the same cell store the same index, so the picture does not
// depend on who wins.
class InverseMap {
public:
    explicit InverseMap(const Palette& palette);

    // Error diffusion with AVX2 looks up every cell's entry in one word instead: r | g << 8 |
    // b << 16 | index << 24. Works them all out on machines that have it (false when the
    // watch asked to stop meanwhile).
    [[nodiscard]] bool fill_cell_entries(AbortWatch& watch);
    // Null until filled.
    const std::uint32_t* cell_entries() const { return entries_.empty() ? nullptr : entries_.data(); }
    static unsigned cell_key(unsigned r, unsigned g, unsigned b) { return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); }

    BYTE lookup(unsigned r, unsigned g, unsigned b) const {
        const unsigned key = cell_key(r, g, b);
        BYTE index = std::atomic_ref<BYTE>(table_[key]).load(std::memory_order_relaxed);
        if (index == kUnfilled) index = fill(key);
        return index;
    }

private:
    BYTE fill(unsigned key) const;

    // Photo palettes here hold at most 236 entries, so this index never names one.
    static constexpr BYTE kUnfilled = 0xFF;
    NearestColor nearest_;
    mutable std::vector<BYTE> table_;
    Palette palette_;
    std::vector<std::uint32_t> entries_;
};

}  // namespace sorndec
