// Nearest palette entry of a colour (squared RGB distance), and a lazily filled lookup
// table over a 6-6-6 grid that makes the per-pixel search a single load.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "palette.h"

namespace sorndec {

class NearestColor {
public:
    explicit NearestColor(const Palette& palette);

    // Index of the entry nearest (r, g, b); the search runs outwards along green and stops
    // once green alone is farther than the best so far.
    BYTE find(int r, int g, int b) const;

private:
    struct Entry {
        int r;
        int g;
        int b;
        BYTE index;
    };
    std::vector<Entry> by_green_;
    std::array<std::uint16_t, 256> first_at_green_{};
};

class InverseMap {
public:
    explicit InverseMap(const Palette& palette);

    BYTE lookup(unsigned r, unsigned g, unsigned b) {
        const unsigned key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
        BYTE index = table_[key];
        if (index == kUnfilled) {
            index = nearest_.find(static_cast<int>(r | 2), static_cast<int>(g | 2), static_cast<int>(b | 2));
            table_[key] = index;
        }
        return index;
    }

private:
    // Photo palettes here hold at most 236 entries, so this index never names one.
    static constexpr BYTE kUnfilled = 0xFF;
    NearestColor nearest_;
    std::vector<BYTE> table_;
};

}  // namespace sorndec
