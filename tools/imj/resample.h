// Scales a picture down by area averaging in linear light: each output pixel is the mean
// light of the source area it covers, so fine detail neither aliases nor darkens.
#pragma once

#include "image.h"

namespace imj {

// The largest size of the same shape that fits `max_width` x `max_height`; never larger
// than the picture itself.
void fit_size(int width, int height, int max_width, int max_height, int& out_width, int& out_height);

// Taken by value: a picture already of that size comes back as it is, without a copy.
Image scale_down(Image image, int width, int height);

}  // namespace imj
