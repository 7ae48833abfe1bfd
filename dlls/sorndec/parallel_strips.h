// Runs the same work on horizontal strips of a picture side by side: the caller's thread
// and three more take strips in turn until none are left. Used for error diffusion once
// the palette is known, where each strip starts afresh (a restart of the diffusion at a
// strip's first row does not show). The caller's thread reports everyone's progress to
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

// Whether the machine has cores to spare for helper threads now. On a busy machine a
// helper may wait for a core for milliseconds, and a stop must wait for it: there the
// caller's thread does all the work itself (with the same result).
bool spare_cores();

// Tests and benchmarks pin the choice, to cover both ways whatever the machine's load.
enum class HelperPolicy { WhenCoresAreSpare, Always, Never };
void set_helper_policy(HelperPolicy policy);

// Rows [first, end) of strip `i` of `strips` over `height` rows.
void strip_bounds(std::uint32_t height, unsigned strips, unsigned i, std::uint32_t& first, std::uint32_t& end);

// True when every strip was mapped; false when the watch asked to stop or a strip failed.
// Returns only once no strip is running any more.
[[nodiscard]] bool map_in_strips(std::uint32_t height, unsigned strips, const StripWork& work, AbortWatch& watch);

}  // namespace sorndec
