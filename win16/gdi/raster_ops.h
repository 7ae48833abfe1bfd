// Ternary raster operations on pixel values: bit i of the operation's byte is the result
// for pattern bit (i & 4), source bit (i & 2) and destination bit (i & 1). Blits run them a
// row at a time (pixel_kernels.h); apply_rop3 is the definition, for single pixels.
#pragma once

#include <cstdint>

#include "gdi/pixels.h"

namespace win16::gdi {

constexpr std::uint8_t rop3_of(DWORD rop) { return static_cast<std::uint8_t>(rop >> 16); }
constexpr bool rop_uses_source(std::uint8_t rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
constexpr bool rop_uses_pattern(std::uint8_t rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }
constexpr bool rop_uses_dest(std::uint8_t rop3) { return ((rop3 >> 1) & 0x55) != (rop3 & 0x55); }

inline std::uint32_t apply_rop3(std::uint8_t rop3, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (rop3) {
        case 0x00: return 0;
        case 0xFF: return ~0u;
        case 0xCC: return s;
        case 0x33: return ~s;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x44: return s & ~d;
        case 0x11: return ~(s | d);
        case 0xF0: return p;
        case 0x5A: return p ^ d;
        case 0x55: return ~d;
        case 0xC0: return p & s;
        case 0xBB: return ~s | d;
        case 0xFB: return p | ~s | d;
        default: break;
    }
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((rop3 >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

}  // namespace win16::gdi
