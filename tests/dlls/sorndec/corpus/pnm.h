// Netpbm pictures as the tools write them: P6 (RGB) and P5 (grey), 8 bits a sample.
#pragma once

#include <filesystem>
#include <optional>

#include "test_photos.h"

namespace corpus {

using sorndec_test::RgbImage;

// A P5 or P6 file with a maximum of 255; grey comes back as three equal channels.
std::optional<RgbImage> read_pnm(const std::filesystem::path& path);

void write_ppm(const RgbImage& image, const std::filesystem::path& path);

// Each pixel's luma as libjpeg computes it from RGB (0.299, 0.587, 0.114 in 16-bit fixed
// point), in all three channels.
RgbImage luma(const RgbImage& image);

bool identical(const RgbImage& a, const RgbImage& b);

}  // namespace corpus
