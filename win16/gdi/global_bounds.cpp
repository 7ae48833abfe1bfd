// The kernel finds the block that holds a pointer; a lock and an unlock give its first byte
// and leave its lock count as it was.
#include "gdi/global_bounds.h"

#include <cstdint>

#include "win16/kernel.h"

namespace win16::gdi {

std::optional<std::size_t> bytes_left_in_global_block(const void* p) {
    const HGLOBAL block = GlobalHandle(p);
    if (!block) return std::nullopt;
    const DWORD size = GlobalSize(block);
    const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
    GlobalUnlock(block);
    if (!base) return std::nullopt;
    return static_cast<std::size_t>(base + size - static_cast<const std::uint8_t*>(p));
}

}  // namespace win16::gdi
