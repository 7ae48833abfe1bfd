// Byte-level edits of JPEG files for the corpus: segments the tools cannot write, cuts and
// header changes, all made on an otherwise untouched file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corpus {

using Bytes = std::vector<std::uint8_t>;

// Inserts a segment with marker `code` (0xE1 for APP1, ...) after SOI and a JFIF APP0.
Bytes with_segment(const Bytes& jpeg, std::uint8_t code, const Bytes& payload);

// An APP1 Exif payload: a little-endian TIFF header whose first IFD holds the orientation
// and, when `description_bytes` is not 0, an ImageDescription of that many bytes.
Bytes exif_payload(int orientation, std::size_t description_bytes = 0);

// An APP1 XMP payload of about `bytes` bytes.
Bytes xmp_payload(std::size_t bytes);

// Offsets of the FF of each start-of-scan marker, in file order.
std::vector<std::size_t> scan_starts(const Bytes& jpeg);

// The file without its final end-of-image marker (which it must have).
Bytes without_eoi(const Bytes& jpeg);

// The first `bytes` bytes.
Bytes cut(const Bytes& jpeg, std::size_t bytes);

// The frame header turned into `sof_code` (0xC1, 0xC3, ...) with `precision` bits a sample.
Bytes with_frame(const Bytes& jpeg, std::uint8_t sof_code, std::uint8_t precision);

}  // namespace corpus
