// Encodes a picture as a baseline JFIF JPEG, the form the decoder library reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace imj {

// The file's bytes, with `comment` (when not empty) in a COM segment after the JFIF header;
// nullopt with libjpeg's message in `error`.
std::optional<std::vector<std::uint8_t>> encode_jfif(const Image& image, int quality, const std::string& comment,
                                                     std::string& error);

}  // namespace imj
