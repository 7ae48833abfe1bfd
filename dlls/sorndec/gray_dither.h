// Turns rows of gray levels, in place, into indices of a ramp of 16 evenly spaced grays
// with Floyd-Steinberg error diffusion (left to right on every row).
#pragma once

#include <cstddef>
#include <vector>

#include <windows.h>

namespace sorndec {

class GrayDither {
public:
    static constexpr unsigned kLevels = 16;

    explicit GrayDither(std::size_t width);

    // Rows must come top to bottom.
    void map_row(BYTE* row);

private:
    std::size_t width_;
    std::vector<int> this_row_;
    std::vector<int> next_row_;
};

}  // namespace sorndec
