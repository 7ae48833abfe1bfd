// Whole numbers appended to a byte string: most significant byte first (as JPEG, PNG and
// ICC profiles hold them) or least significant first (_le, as in Intel order).
#pragma once

#include <cstdint>
#include <vector>

namespace vmr_test {

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

inline void put16_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16_le(out, value & 0xFFFF);
    put16_le(out, value >> 16);
}

}  // namespace vmr_test
