// The kernel hands out blocks by handle only, so the block holding a pointer is found by
// walking the handles through the public calls. A lock and an unlock leave each block's
// lock count as it was. A DIB conversion does this once per pointer; the walk is short
// next to converting a photo.
#include "gdi/global_bounds.h"

#include <cstdint>
#include <functional>

#include "win16/kernel.h"

namespace win16::gdi {

std::optional<std::size_t> bytes_left_in_global_block(const void* p) {
    if (!p) return std::nullopt;
    const auto* target = static_cast<const std::uint8_t*>(p);
    for (unsigned value = 1; value <= 0xFFFF; ++value) {
        const HGLOBAL block(static_cast<WORD>(value));
        const DWORD size = GlobalSize(block);
        if (size == 0) continue;
        const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
        GlobalUnlock(block);
        if (!base) continue;
        // std::less gives a total order over unrelated pointers.
        if (!std::less<const std::uint8_t*>()(target, base) && std::less<const std::uint8_t*>()(target, base + size)) {
            return static_cast<std::size_t>(base + size - target);
        }
    }
    return std::nullopt;
}

}  // namespace win16::gdi
