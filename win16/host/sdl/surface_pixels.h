// Window surface pixels into XRGB8888 rows, seen through the current colour table or palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "win16/presentation.h"

namespace win16::sdl {

// Converts `rect` (inside `from`) to `to`, which points at the rectangle's top-left pixel
// in 32-bit XRGB8888 rows `to_stride` bytes apart. Index pixels take `colors`.
void convert_rect(const gdi::SurfacePixels& from, const gdi::PixelRect& rect,
                  const std::array<std::uint32_t, 256>& colors, std::uint8_t* to, std::size_t to_stride);

}  // namespace win16::sdl
