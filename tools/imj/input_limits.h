// What imj takes on from one photo, so that any file it is handed finishes or is refused
// within a few seconds and well under 1 GiB of memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imj {

// The photo file itself.
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// The picture as decoded (after a JPEG's DCT scaling): 8192 x 8192 pixels.
constexpr std::uint64_t kMaxPixels = std::uint64_t{8192} * 8192;

// A PNG's samples as libpng hands them over (16-bit RGBA takes 8 bytes a pixel), and its
// sides (each row costs a row pointer too), as large as a JPEG's may be.
constexpr std::uint64_t kMaxPngSampleBytes = std::uint64_t{256} << 20;
constexpr std::uint32_t kMaxPngSide = 65535;

// What libjpeg may allocate for itself: the coefficients of a progressive file (128 bytes
// an 8 x 8 block) are most of it.
constexpr long kMaxJpegMemory = 448L << 20;

// Blocks of 8 x 8 coefficients libjpeg decodes, summed over the scans, plus one pass over
// them all for a file of several scans. An empty block costs a few nanoseconds, a full one
// a few tens: this keeps the worst file within about 1.5 s here. A 10-scan progressive
// photo at the memory limit above takes about 20 million.
constexpr std::uint64_t kMaxBlockWork = std::uint64_t{32} << 20;

// Each scan costs its own set-up, however small it is.
constexpr int kMaxScans = 1000;

}  // namespace imj
