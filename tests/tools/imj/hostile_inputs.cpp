/*
 * Builds small PNG and JPEG files byte by byte, so that their headers can ask for far more pixels
 * or decoding work than their size suggests. The PNG is a row of chunks around a tiny zlib stream.
 * The JPEG is a row of marker segments, each scan header followed by bits that BitWriter appends
 * to the same byte string. Since headers and coded data share that string, the size limit applies
 * to the file as a whole. Each scan's bits must be finished to a full byte before the next marker
 * is written.
 */
#include "hostile_inputs.h"

#include "byte_writer.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace imj_test {
namespace {

using vmr_test::put16;
using vmr_test::put32;

void png_chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it starts after the four length
    // bytes.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Entropy-coded bits, with JPEG's byte stuffing after 0xFF and 1-bits to fill the last byte.
class BitWriter {
public:
    BitWriter(Bytes& out, std::size_t max_bytes) : out_(out), max_bytes_(max_bytes) {}

    void put(std::uint32_t bits, int count) {
        // The highest of the `count` bits goes first, as JPEG reads them.
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>(byte_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8) emit();
        }
    }
    void finish() {
        // With 3 bits filled, this adds five 1-bits; on a byte boundary it adds nothing.
        if (filled_ > 0) put(0xFF, 8 - filled_);
    }
    // Callers ask between symbols, so the output can pass the limit by a few bytes; flat_jpeg
    // trims it at the end.
    bool full() const { return out_.size() >= max_bytes_; }

private:
    void emit() {
        out_.push_back(byte_);
        // Without the zero, a decoder would take the 0xFF for the start of a marker.
        if (byte_ == 0xFF) out_.push_back(0);
        byte_ = 0;
        filled_ = 0;
    }

    Bytes& out_;
    std::size_t max_bytes_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

void marker(Bytes& out, std::uint8_t code) {
    out.push_back(0xFF);
    out.push_back(code);
}

void segment(Bytes& out, std::uint8_t code, const Bytes& payload) {
    marker(out, code);
    // The length field counts its own two bytes: the 65-byte quantization payload is announced as
    // 67.
    put16(out, static_cast<unsigned>(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
}

// One Huffman table: `symbols` all of code length `length`, codes 0, 1, 2, ... .
Bytes huffman_table(std::uint8_t class_and_id, int length, const Bytes& symbols) {
    Bytes table{class_and_id};
    // The table opens with 16 counts, one for each code length, and the symbols follow in code
    // order.
    for (int l = 1; l <= 16; ++l) table.push_back(l == length ? static_cast<std::uint8_t>(symbols.size()) : 0);
    table.insert(table.end(), symbols.begin(), symbols.end());
    return table;
}

// A run of `blocks` empty blocks in a progressive AC scan: EOBn symbols (code n, 4 bits)
// with n extra bits each, at most 32,767 blocks a symbol.
void end_of_band_runs(BitWriter& bits, std::uint64_t blocks) {
    while (blocks > 0 && !bits.full()) {
        // The longest run is 2^15 - 1, which is n = 14 with all its extra bits set. For 100 blocks
        // n is 6, since 64 <= 100 < 128: the code 0110 is written, then 100 - 64 = 36 in six bits,
        // 100100.
        const std::uint32_t run = blocks > 32767 ? 32767 : static_cast<std::uint32_t>(blocks);
        int n = 0;
        while ((run >> (n + 1)) != 0) ++n;
        bits.put(static_cast<std::uint32_t>(n), 4);
        bits.put(run - (1u << n), n);
        blocks -= run;
    }
}

}  // namespace

Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
    png_chunk(out, "IHDR", header);
    const Bytes zeros(16, 0);
    // compressBound gives the worst case for the buffer; compress2 then sets size to the bytes
    // really used, and the rest is cut off.
    uLongf size = compressBound(zeros.size());
    Bytes data(size);
    compress2(data.data(), &size, zeros.data(), zeros.size(), 9);
    data.resize(size);
    png_chunk(out, "IDAT", data);
    png_chunk(out, "IEND", {});
    return out;
}

Bytes flat_jpeg(const FlatJpeg& shape) {
    Bytes out;
    marker(out, 0xD8);
    Bytes quant{0};
    quant.insert(quant.end(), 64, 1);
    segment(out, 0xDB, quant);
    Bytes frame{8};
    put16(frame, shape.height);
    put16(frame, shape.width);
    frame.push_back(static_cast<std::uint8_t>(shape.components));
    // Every component has 1x1 sampling and quantization table 0, so all of them have the same
    // number of blocks.
    for (int c = 1; c <= shape.components; ++c) frame.insert(frame.end(), {static_cast<std::uint8_t>(c), 0x11, 0});
    segment(out, shape.progressive ? 0xC2 : 0xC0, frame);
    Bytes tables = huffman_table(0x00, 1, {0x00});  // DC: difference 0 is "0"
    // The high half of each symbol is n for an end-of-band run. Fifteen symbols of 4 bits take
    // codes 0 to 14, so n is its own code, and 1111 stays unused, as JPEG demands of an all-ones
    // code.
    Bytes ac = shape.progressive ? huffman_table(0x10, 4,
                                                 {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0,
                                                  0xB0, 0xC0, 0xD0, 0xE0})
                                 : huffman_table(0x10, 1, {0x00});  // end of block is "0"
    tables.insert(tables.end(), ac.begin(), ac.end());
    segment(out, 0xC4, tables);

    // Partly covered blocks count as whole: 64 pixels make 8 blocks across, 65 make 9. The product
    // is taken in 64 bits, as large dimensions would overflow 32.
    const std::uint64_t blocks = std::uint64_t{(shape.width + 7) / 8} * ((shape.height + 7) / 8);
    const auto scan = [&](const Bytes& components, int ss, int se) {
        Bytes header;
        header.reserve(4 + 2 * components.size());  // reserved, GCC 12 at -O3 sees no overread
        header.push_back(static_cast<std::uint8_t>(components.size()));
        for (std::uint8_t c : components) header.insert(header.end(), {c, 0x00});
        header.insert(header.end(), {static_cast<std::uint8_t>(ss), static_cast<std::uint8_t>(se), 0});
        segment(out, 0xDA, header);
    };
    Bytes all;
    for (int c = 1; c <= shape.components; ++c) all.push_back(static_cast<std::uint8_t>(c));
    BitWriter bits(out, shape.max_bytes);
    if (!shape.progressive) {
        scan(all, 0, 63);
        // One 0 bit for the DC difference and one for the end of block: a grey 64 x 64 image has
        // 64 blocks, so 128 bits or 16 bytes.
        for (std::uint64_t b = 0; b < blocks * all.size() && !bits.full(); ++b) bits.put(0, 2);
        bits.finish();
    } else {
        scan(all, 0, 0);
        for (std::uint64_t b = 0; b < blocks * all.size() && !bits.full(); ++b) bits.put(0, 1);
        bits.finish();
        for (int s = 0; s < shape.ac_scans && out.size() < shape.max_bytes; ++s) {
            // A progressive AC scan may hold only one component, so they take turns: with three,
            // scans 0 to 3 code components 1, 2, 3 and 1.
            scan({static_cast<std::uint8_t>(s % shape.components + 1)}, 1, 63);
            end_of_band_runs(bits, blocks);
            bits.finish();
        }
    }
    if (shape.end_marker) marker(out, 0xD9);
    // The cut comes last and may fall anywhere, even inside a header or before the end marker just
    // added.
    if (out.size() > shape.max_bytes) out.resize(shape.max_bytes);
    return out;
}

}  // namespace imj_test
