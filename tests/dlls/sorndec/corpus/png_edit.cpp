/*
 * Reads the header and chunk order of a PNG held in memory, and builds copies of it with one more
 * chunk. The functions that take a whole PNG check its start first and throw if it is wrong. The
 * chunk data functions make only the payload, which with_png_chunk then wraps in length, type and
 * CRC.
 */
#include "png_edit.h"

#include "byte_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace corpus {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

using vmr_test::put32;

void check_signature(const Bytes& png) {
    // 8 bytes of signature and 25 of IHDR (length 4, type 4, data 13, CRC 4) make 33, so the fixed
    // offsets read after this check, up to 28, are in range.
    if (png.size() < 8 + 25 || std::memcmp(png.data(), kSignature, 8) != 0) throw std::runtime_error("not a PNG file");
}

}  // namespace

PngHeader png_header(const Bytes& png) {
    check_signature(png);
    // IHDR: width, height, bit depth, colour type, compression, filter, interlace.
    return {png[24], png[25], png[28] != 0};
}

std::vector<std::string> png_chunks(const Bytes& png) {
    check_signature(png);
    std::vector<std::string> out;
    // 12 bytes are the length, type and CRC of a chunk without data, so both reads below stay
    // inside the file. A length that runs past the end stops the walk after that chunk's type is
    // listed.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(png, at);
        std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (type != "IDAT" || out.empty() || out.back() != "IDAT") out.push_back(type);
        at += 12 + std::size_t{length};
    }
    return out;
}

Bytes with_png_chunk(const Bytes& png, const std::string& type, const Bytes& data) {
    check_signature(png);
    // With IHDR's 13 bytes of data this is 8 + 12 + 13 = 33.
    const std::size_t after_ihdr = 8 + 12 + be32(png, 8);
    Bytes chunk;
    chunk.reserve(12 + data.size());  // reserved, GCC 12 at -O3 sees no write past the end
    put32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the skip of 4 bytes.
    put32(chunk, static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4))));
    Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(after_ihdr));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(after_ihdr), png.end());
    return out;
}

Bytes gama_chunk_data(double gamma) {
    Bytes out;
    // gAMA holds the value times 100000, so 1 / 2.2 is stored as 45455.
    put32(out, static_cast<std::uint32_t>(std::lround(gamma * 100000)));
    return out;
}

Bytes srgb_chunk_data() { return {0}; }

Bytes iccp_chunk_data(const Bytes& profile) {
    const std::string name = "Conformance RGB";
    Bytes out(name.begin(), name.end());
    out.push_back(0);  // end of the name
    out.push_back(0);  // deflate
    // This is the worst case for the buffer; compress2 then sets `size` to the length really used,
    // and only that much is copied.
    uLongf size = compressBound(static_cast<uLong>(profile.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, profile.data(), static_cast<uLong>(profile.size()), 9) != Z_OK) {
        throw std::runtime_error("cannot deflate the profile");
    }
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    return out;
}

}  // namespace corpus
