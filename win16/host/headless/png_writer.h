// Screenshots as PNG files.
#pragma once

#include <filesystem>
#include <string>

#include "win16/presentation.h"

namespace win16::headless {

// Writes 8-bit RGB pixels to `path` through a new temporary file beside it (never one that was
// there, never through a link), renamed over it, so that a reader never sees half an image. A
// name with control characters is refused. On failure returns false and says why in `error`.
[[nodiscard]] bool write_png(const std::filesystem::path& path, const gdi::RgbImage& image, std::string* error);

}  // namespace win16::headless
