// Reads a PNG photo into RGB as viewers show it: every colour type and bit depth, 16-bit
// samples and interlaced files included, transparent parts on white, and its eXIf
// orientation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo_reader.h"

namespace imj {

// False with a message in `error`.
bool decode_png(const std::vector<std::uint8_t>& bytes, Photo& photo, std::string& error);

}  // namespace imj
