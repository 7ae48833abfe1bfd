// Runs the same work on horizontal strips of a picture side by side: the first strip on
// the caller's thread, which keeps the abort watch going, the others on threads of their
// own. Used for error diffusion after the palette is known, where each strip starts
// afresh (a restart of the diffusion at a strip's first row does not show).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "abort_watch.h"

namespace sorndec {

// `map(first_row, end_row, stop)` maps its strip; it returns false when it gave up (on
// `stop`, or failing itself). `on_caller` work reports to the watch through `progress`.
struct StripWork {
    std::function<bool(std::uint32_t first, std::uint32_t end, const std::atomic<bool>& stop, bool on_caller)> map;
};

// True when every strip was mapped; false when the watch asked to stop or a strip failed.
// Returns only once no strip is running any more.
[[nodiscard]] bool map_in_strips(std::uint32_t height, unsigned strips, const StripWork& work, AbortWatch& watch);

}  // namespace sorndec
