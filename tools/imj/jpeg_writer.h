// Writes a picture as a baseline JFIF JPEG, the form the decoder library reads.
#pragma once

#include <filesystem>
#include <string>

#include "image.h"

namespace imj {

[[nodiscard]] bool write_jfif(const Image& image, const std::filesystem::path& path, int quality, std::string& error);

}  // namespace imj
