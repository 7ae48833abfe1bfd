// A small, valid ICC version 2 display profile (sRGB-like primaries, gamma 2.2 curves), so
// that files can carry a profile no colour engine objects to.
#pragma once

#include <cstddef>

#include "jpeg_edit.h"

namespace corpus {

// `curve_points` 1 gives a plain gamma; more give a sampled curve of that many points each,
// which makes a large profile (6 bytes a point over the three curves).
Bytes rgb_icc_profile(std::size_t curve_points = 1);

}  // namespace corpus
