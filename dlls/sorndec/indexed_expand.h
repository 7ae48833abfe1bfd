// Modes 2 and 3: photos mapped to a palette of at most 236 or 16 entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "abort_watch.h"
#include "expand.h"
#include "jpeg_stream.h"
#include "palette.h"

namespace sorndec {

// `stream` has its header read; `data` and `size` are its bytes, for a second look at a
// photo whose every pixel turns out gray.
[[nodiscard]] std::int16_t expand_indexed(const BYTE* data, std::size_t size, JpegStream& stream, DWORD flags,
                                          unsigned max_colors, WORD bit_count, AbortWatch& watch,
                                          DibAllocator& allocator, Palette& palette);

// The most memory libjpeg takes for a picture `width` wide beside the coefficients of a
// file of several scans: a few dozen rows of each of up to four components.
std::size_t libjpeg_row_bytes(std::uint32_t width);

// Pictures of at most this many pixels count every pixel for their palette: sampled as
// larger ones are, they would leave too few samples (under 2,500) for a full palette.
constexpr std::size_t kSmallPicture = 100 * 100;

}  // namespace sorndec
