// Cuts a band of rows out of a JPEG without decoding it: the quantised DCT coefficients of
// the kept rows are copied as they are and only their entropy coding is written anew, so
// the band decodes to the same pixels as those rows of the original.
#pragma once

#include <cstdint>
#include <vector>

// `top` must lie on an iMCU row boundary (a multiple of 8 or 16 pixels); returns an empty
// vector if it does not or the band does not fit.
std::vector<std::uint8_t> crop_rows_losslessly(const std::vector<std::uint8_t>& jpeg, unsigned top, unsigned height);
