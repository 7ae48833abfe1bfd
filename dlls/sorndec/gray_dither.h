// Turns rows of gray levels, in place, into indices of a ramp of 16 evenly spaced grays
// with Floyd-Steinberg error diffusion, left to right on every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

namespace sorndec {

class GrayDither {
public:
    static constexpr unsigned kLevels = 16;
    // Rows diffused side by side in one sweep with AVX2 (half as many with SSE2 alone):
    // two of the decoder's batches.
    static constexpr unsigned kBand = 32;

    explicit GrayDither(std::size_t width);

    // Rows must come top to bottom. Any count: up to kBand rows go through in one sweep
    // (a row at a time without vector instructions, with the same result).
    void map_rows(BYTE* const* rows, unsigned count);

private:
    void map_row(BYTE* row);

    std::size_t width_;
    // What the last row mapped owes the next: owed_[x + 1] for pixel x, in sixteenths.
    // Margins on both sides let a band's sweep run past the row's ends without tests.
    std::vector<std::int16_t> cells_;
    std::int16_t* owed_;
    std::vector<std::int16_t> below_;  // a single row's cells for the row after it
};

}  // namespace sorndec
