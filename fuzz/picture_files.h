// One small good file of each picture kind a resource script names: a 4-bit .BMP and a
// 32 x 32 16-colour .ICO, for the resource compiler's fuzz target and its seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace rc_fuzz {

std::vector<std::uint8_t> good_bmp();
std::vector<std::uint8_t> good_ico();

}  // namespace rc_fuzz
