// Writing a canvas as a 4-bit .BMP file, or as a 32 x 32 16-colour .ICO file with its mask.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

bool write_bmp(const Canvas& canvas, const std::string& path, std::string* error);
// `transparent` has one entry a pixel (row by row, top first): true where the desktop shows.
bool write_ico(const Canvas& canvas, const std::vector<bool>& transparent, const std::string& path, std::string* error);

}  // namespace artwork
