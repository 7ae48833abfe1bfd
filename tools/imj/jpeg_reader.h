// Reads a JPEG photo into RGB with its Exif orientation, Adobe CMYK and YCCK included,
// within the limits of input_limits.h. A file cut short is judged by what is left of the
// picture: one that lacks only its end marker or its last progressive scans still has every
// row and is kept with a warning; one whose data runs out before its last row is refused,
// unless the options force it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo_reader.h"

namespace imj {

// False with a one-line message in `error`.
bool decode_jpeg(const std::vector<std::uint8_t>& bytes, const ReadOptions& options, Photo& photo, std::string& error);

}  // namespace imj
