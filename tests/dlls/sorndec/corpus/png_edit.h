// Chunk-level edits of PNG files: the colour chunks ImageMagick cannot be made to write
// (sRGB, a chosen iCCP) are added to files it wrote without any.
#pragma once

#include <string>
#include <vector>

#include "jpeg_edit.h"

namespace corpus {

struct PngHeader {
    unsigned bit_depth = 0;
    unsigned colour_type = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
};
PngHeader png_header(const Bytes& png);

// The chunk types of a PNG file in order, runs of IDAT as one.
std::vector<std::string> png_chunks(const Bytes& png);

// `png` with a chunk of `type` and `data` right after IHDR.
Bytes with_png_chunk(const Bytes& png, const std::string& type, const Bytes& data);

Bytes gama_chunk_data(double gamma);          // e.g. 1 / 2.2
Bytes srgb_chunk_data();                      // perceptual intent
Bytes iccp_chunk_data(const Bytes& profile);  // named, deflated

}  // namespace corpus
