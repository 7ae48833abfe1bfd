// Chooses a palette for a set of colour samples: boxes of samples split where the split
// removes the most squared error, each box giving its weighted mean colour.
#pragma once

#include <vector>

#include "abort_watch.h"
#include "color_histogram.h"
#include "palette.h"

namespace sorndec {

// Reorders `samples`. Returns false when the watch asked to stop.
[[nodiscard]] bool median_cut(std::vector<ColorSample>& samples, unsigned max_colors, AbortWatch& watch,
                              Palette& palette);

}  // namespace sorndec
