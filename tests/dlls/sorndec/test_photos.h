// Small photos the tests make for themselves: a synthetic picture with gradients, texture
// and a few flat patches, encoded with libjpeg in the variants the decoder must handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorndec_test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // R, G, B, top row first
};

RgbImage synthetic_photo(int width, int height);

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    bool gray = false;  // one-channel JPEG
    bool arithmetic = false;
    bool cmyk = false;  // Adobe CMYK, its inverted inks giving back the picture
};

std::vector<std::uint8_t> encode_jpeg(const RgbImage& image, const JpegOptions& options = {});

// libjpeg's own decode of `jpeg` (RGB or gray output), the reference for pixel checks.
RgbImage decode_reference(const std::vector<std::uint8_t>& jpeg, bool gray = false);

// libjpeg's own two-pass quantisation to `colors` colours with Floyd-Steinberg dithering,
// expanded back to RGB: the quality the decoder's photo palettes must at least reach.
RgbImage decode_quantized_reference(const std::vector<std::uint8_t>& jpeg, int colors);

// Peak signal-to-noise ratio of `a` against `b` over all three channels, in dB.
double psnr(const RgbImage& a, const RgbImage& b);

std::string as_string(const std::vector<std::uint8_t>& bytes);

}  // namespace sorndec_test
