// How far ahead the vector raster-operation rows ask for their bytes: eight lines. With two
// streams read and one written, the prefetchers alone left a copy out of the cache a fifth
// slower.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16::gdi {

constexpr std::size_t kRopAhead = 512;

// Past the end of a row the address may lie outside any buffer: it is formed as a number,
// and a prefetch of it is only a hint.
inline void prefetch_dest_ahead(const std::uint8_t* dest) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(dest) + kRopAhead), 1);
}

inline void prefetch_ahead(const std::uint8_t* src, const std::uint8_t* dest) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(src) + kRopAhead));
    prefetch_dest_ahead(dest);
}

}  // namespace win16::gdi
