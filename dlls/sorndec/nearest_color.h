// Nearest palette entry of a colour (squared RGB distance), exact, and a lazily filled
// lookup table over a 5-6-5 grid that makes the per-pixel search a single load.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "palette.h"

namespace sorndec {

// Colour space cut into 8 x 8 x 8 boxes of 32 levels a side. Each box keeps, once asked,
// the entries that can be nearest to some colour inside it: those whose smallest distance
// to the box is within the smallest largest distance of any entry. A search then looks at
// a handful of entries instead of all of them.
class NearestColor {
public:
    explicit NearestColor(const Palette& palette);

    BYTE find(int r, int g, int b);

private:
    static constexpr int kBoxShift = 5;
    static constexpr int kBoxes = 8 * 8 * 8;

    const std::vector<BYTE>& candidates(int box);

    std::vector<std::array<int, 3>> colors_;
    std::array<std::vector<BYTE>, kBoxes> candidates_;
    std::array<bool, kBoxes> known_{};
};

class InverseMap {
public:
    explicit InverseMap(const Palette& palette);

    BYTE lookup(unsigned r, unsigned g, unsigned b) {
        const unsigned key = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        BYTE index = table_[key];
        if (index == kUnfilled) index = fill(key);
        return index;
    }

private:
    BYTE fill(unsigned key);

    // Photo palettes here hold at most 236 entries, so this index never names one.
    static constexpr BYTE kUnfilled = 0xFF;
    NearestColor nearest_;
    std::vector<BYTE> table_;
};

}  // namespace sorndec
