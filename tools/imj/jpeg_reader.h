// Reads a JPEG photo into RGB with its Exif orientation, Adobe CMYK and YCCK included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo_reader.h"

namespace imj {

// `fit_width` x `fit_height` as read_photo takes them. False with a message in `error`.
bool decode_jpeg(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, Photo& photo,
                 std::string& error);

}  // namespace imj
