// Files that claim much and hold little, made byte by byte: what a careless or hostile user
// may hand imj. Used by imj's tests and by its limits benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace imj_test {

using Bytes = std::vector<std::uint8_t>;

// A PNG whose header claims `width` x `height` RGB pixels and whose image data is a few
// bytes of zeros.
Bytes png_claiming(std::uint32_t width, std::uint32_t height);

// A mid-grey JPEG of all-zero coefficients, coded in the fewest bits JPEG allows: two bits a
// block in a sequential file, one a block in a progressive DC scan, and a few bits for a
// whole progressive AC scan (runs of up to 32,767 empty blocks), so that a small file can
// ask for much work.
struct FlatJpeg {
    unsigned width = 64;
    unsigned height = 64;
    int components = 1;  // 1 (grey) or 3 (YCbCr 4:4:4)
    bool progressive = false;
    int ac_scans = 0;  // progressive: AC scans after the DC scan, taking the components in turn
    bool end_marker = true;
    // The file is cut after this many bytes (a truncated file).
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max();
};
Bytes flat_jpeg(const FlatJpeg& shape);

}  // namespace imj_test
