// A window surface as XRGB8888 pixels, seen through the current colour table or palette.
#pragma once

#include <cstdint>
#include <vector>

namespace win16::gdi {
class Surface;
}

namespace win16::sdl {

void surface_xrgb(const gdi::Surface* surface, std::vector<std::uint32_t>& out, int* width, int* height);

}  // namespace win16::sdl
