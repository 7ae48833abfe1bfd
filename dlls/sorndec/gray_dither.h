// Turns rows of gray levels, in place, into indices of a ramp of 16 evenly spaced grays
// with Floyd-Steinberg error diffusion, left to right on every row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

namespace sorndec {

class GrayDither {
public:
    static constexpr unsigned kLevels = 16;
    static constexpr unsigned kBand = 4;  // rows diffused side by side

    explicit GrayDither(std::size_t width);

    // Rows must come top to bottom. Any count; bands of kBand rows run side by side.
    void map_rows(BYTE* const* rows, unsigned count);

private:
    void map_band(BYTE* const* rows, unsigned count);

    std::size_t width_;
    // errors_[j]: what the row above owes row j of the band, in sixteenths, one cell a pixel
    // and a margin cell at each end; errors_[count] passes on to the next band.
    std::array<std::vector<std::int16_t>, kBand + 1> errors_;
};

}  // namespace sorndec
