// How many bytes may be read from a pointer into a global memory block.
#pragma once

#include <cstddef>
#include <optional>

namespace win16::gdi {

// From `p` to the end of the global block that holds it; nullopt when `p` lies in no block.
std::optional<std::size_t> bytes_left_in_global_block(const void* p);

}  // namespace win16::gdi
