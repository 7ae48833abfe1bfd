/*
 * Walks the first directory of a TIFF block for the orientation entry and falls back to 1 whenever
 * the data does not fit.
 */
#include "exif_orientation.h"

namespace imj {

int exif_orientation(const std::uint8_t* tiff, std::size_t size) {
    if (size < 8) return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big) return 1;
    // These readers do not check bounds, so each offset must be tested against size first.
    const auto u16 = [&](std::size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16
                      : static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    };
    if (u16(2) != 42) return 1;
    const std::uint32_t ifd = u32(4);
    // Leaves room for the two-byte entry count; size is at least 8 here, so the subtraction cannot
    // wrap.
    if (ifd > size - 2) return 1;
    const unsigned entries = u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + 12 * std::size_t{i};
        if (entry + 12 > size) return 1;
        // Tag 0x0112, type SHORT (3), one value held in the entry itself.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            // A SHORT fills the first two bytes of the four-byte value field, in either byte
            // order.
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

}  // namespace imj
