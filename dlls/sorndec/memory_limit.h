// The most memory one decode may take: its DIB, the decoder's own buffers and libjpeg's.
#pragma once

#include <cstddef>

namespace sorndec {

std::size_t memory_limit();

// Tests lower the limit to reach, on small photos, the ways of decoding that spare memory
// on large ones; 0 restores SORNDEC_MAX_MEMORY.
void set_memory_limit(std::size_t bytes);

}  // namespace sorndec
