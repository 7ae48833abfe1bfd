// Turns a picture the way its Exif orientation says, so that it stands upright.
#pragma once

#include "image.h"

namespace imj {

// Whether the orientation swaps width and height (5 to 8: turned by a quarter).
bool orientation_swaps_sides(int orientation);

// Taken by value: an upright picture comes back as it is, without a copy.
Image apply_orientation(Image image, int orientation);

}  // namespace imj
