// Writing a canvas as an RGBA PNG file: the icon as the desktop's menus and launchers show it.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

// `transparent` as for write_ico: one entry a pixel, true where the desktop shows through.
bool write_png(const Canvas& canvas, const std::vector<bool>& transparent, const std::string& path, std::string* error);

}  // namespace artwork
