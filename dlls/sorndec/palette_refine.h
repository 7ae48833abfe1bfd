// Moves each palette colour to the mean of the samples nearest to it (k-means steps),
// which lowers the error a median cut leaves, most of all for small palettes.
#pragma once

#include <vector>

#include "abort_watch.h"
#include "color_histogram.h"
#include "palette.h"

namespace sorndec {

// Returns false when the watch asked to stop.
[[nodiscard]] bool refine_palette(const std::vector<ColorSample>& samples, unsigned iterations, AbortWatch& watch,
                                  Palette& palette);

}  // namespace sorndec
