// A palette of grays for a gray photo: every level it uses when there are few enough,
// otherwise the levels that leave the least squared error.
#pragma once

#include <array>
#include <cstdint>

#include "palette.h"

namespace sorndec {

using LevelCounts = std::array<std::uint32_t, 256>;  // pixels of each gray level

// At most `max_levels` grays, in ascending order.
Palette gray_palette(const LevelCounts& counts, unsigned max_levels);

}  // namespace sorndec
