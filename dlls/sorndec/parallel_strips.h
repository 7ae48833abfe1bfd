// Runs the same work on horizontal strips of a picture side by side: the caller's thread
// and up to three more take strips in turn until none are left. Used for error diffusion
// once the palette is known, where each strip starts afresh (a restart of the diffusion at
// a strip's first row does not show). The caller's thread reports everyone's progress to
// the abort watch, so the callback comes as often as when one thread does all the work.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "abort_watch.h"

namespace sorndec {

struct StripWork {
    // Maps rows [first, end): adds each batch of rows done to `rows_done` and calls
    // `after_batch` (when set) after it; returns false when it gave up (on `stop`, or
    // failing itself).
    std::function<bool(std::uint32_t first, std::uint32_t end, const std::atomic<bool>& stop,
                       std::atomic<std::uint32_t>& rows_done, const std::function<void()>* after_batch)>
        map;
    std::size_t units_per_row = 0;  // the watch's units for one row
};

// How many helper threads may work beside the caller's thread now, at most `wanted`: the
// cores this process may run on less the machine's load and the caller itself. On a busy
// machine a helper may wait for a core for milliseconds, and a stop must wait for it:
// there the caller's thread does all the work itself (with the same result).
unsigned spare_helpers(unsigned wanted);

// Tests and benchmarks pin the choice, to cover both ways whatever the machine's load.
enum class HelperPolicy { WhenCoresAreSpare, Always, Never };
void set_helper_policy(HelperPolicy policy);

// Rows [first, end) of strip `i` when strips are `strip_rows` rows each (the last one the
// rest).
void strip_bounds(std::uint32_t height, std::uint32_t strip_rows, unsigned i, std::uint32_t& first, std::uint32_t& end);
unsigned strip_count(std::uint32_t height, std::uint32_t strip_rows);

// True when every strip was mapped; false when the watch asked to stop or a strip failed.
// Returns only once no strip is running any more.
[[nodiscard]] bool map_in_strips(std::uint32_t height, std::uint32_t strip_rows, const StripWork& work,
                                 AbortWatch& watch);

}  // namespace sorndec
