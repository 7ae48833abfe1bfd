// Expands a JFIF stream held in memory into a packed DIB and a palette, as the flags ask.
// Independent of where the bytes come from and where the DIB lives.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "abort_watch.h"
#include "palette.h"

namespace sorndec {

class DibAllocator {
public:
    virtual ~DibAllocator() = default;
    // Memory for the whole DIB, or null. Called at most once; the allocator owns it.
    virtual BYTE* allocate(std::size_t bytes) = 0;
};

bool flags_are_valid(DWORD flags);

// SORNDEC_OK with the DIB written into the allocator's memory and its colours in `palette`,
// or a negative SORNDEC_ERR_ code. On failure the allocator's memory (if any) is garbage.
[[nodiscard]] std::int16_t expand_photo(const BYTE* data, std::size_t size, DWORD flags, AbortWatch& watch,
                                        DibAllocator& allocator, Palette& palette);

}  // namespace sorndec
