// The orientation tag (0x0112) of an Exif block: how the camera was held, 1 to 8.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imj {

// `tiff` is the TIFF structure of the Exif block (after the "Exif\0\0" of a JPEG's APP1).
// Returns 1 (as stored) when the tag is missing or the block is malformed.
int exif_orientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace imj
