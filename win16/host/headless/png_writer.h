// Screenshots as PNG files.
#pragma once

#include <filesystem>
#include <string>

#include "gdi/window_dc.h"

namespace win16::headless {

// Writes 8-bit RGB pixels to `path` through a temporary file, so that a reader never sees
// half an image. On failure returns false and says why in `error`.
[[nodiscard]] bool write_png(const std::filesystem::path& path, const gdi::RgbImage& image, std::string* error);

}  // namespace win16::headless
