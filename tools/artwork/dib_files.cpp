/*
 * Builds whole .BMP and .ICO files in memory and then writes each out in one go. Both formats
 * share put_dib, which appends the header, palette and 4-bit rows; write_bmp puts a file header
 * before it, while write_ico adds a one-bit mask after it and a directory before it. The sizes and
 * offsets in the headers are worked out from these parts, so a change in layout must be made in
 * both places.
 */
#include "dib_files.h"

#include <cstdint>
#include <fstream>

namespace artwork {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, as both formats require, whatever the byte order of the machine.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Rows are padded to a multiple of four bytes: 226 pixels of 4 bits are 904 bits, which take 29
// groups of 32 bits, or 116 bytes.
std::size_t row_bytes(int width, int bits) { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

// BITMAPINFOHEADER, the 16 VGA colours, then the 4-bit rows bottom-up.
void put_dib(Bytes& out, const Canvas& canvas, int header_height, std::size_t extra_bytes) {
    const std::size_t bits_size = row_bytes(canvas.width(), 4) * static_cast<std::size_t>(canvas.height());
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(canvas.width()));
    // This may differ from the canvas height: an icon declares twice its height, because the mask
    // counts as a second picture, and extra_bytes adds the size of that mask.
    put32(out, static_cast<std::uint32_t>(header_height));
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(bits_size + extra_bytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (const Color& c : vga_palette()) {
        // Palette entries are stored as blue, green, red and a zero byte.
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = canvas.height() - 1; y >= 0; --y) {
        Bytes row(row_bytes(canvas.width(), 4), 0);
        for (int x = 0; x < canvas.width(); ++x) {
            // Two pixels share a byte with the left one in the high half: indices 14 and 9 give
            // 0xE9. An index above 15 would spill out of its half.
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(canvas.at(x, y) << (x % 2 == 0 ? 4 : 0));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

bool save(const Bytes& bytes, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace

bool write_bmp(const Canvas& canvas, const std::string& path, std::string* error) {
    Bytes dib;
    put_dib(dib, canvas, canvas.height(), 0);
    Bytes file{'B', 'M'};
    put32(file, static_cast<std::uint32_t>(14 + dib.size()));
    put32(file, 0);
    // The pixels start after the file header, the info header and 16 palette entries, at byte 118.
    put32(file, 14 + 40 + 16 * 4);
    file.insert(file.end(), dib.begin(), dib.end());
    return save(file, path, error);
}

bool write_ico(const Canvas& canvas, const std::vector<bool>& transparent, const std::string& path,
               std::string* error) {
    const std::size_t mask_row = row_bytes(canvas.width(), 1);
    Bytes image;
    put_dib(image, canvas, canvas.height() * 2, mask_row * static_cast<std::size_t>(canvas.height()));
    for (int y = canvas.height() - 1; y >= 0; --y) {
        Bytes row(mask_row, 0);
        for (int x = 0; x < canvas.width(); ++x) {
            if (transparent[static_cast<std::size_t>(y * canvas.width() + x)]) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The colour of
                // such a pixel is still written, and it should be black, because Windows combines
                // it with the desktop by XOR.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        image.insert(image.end(), row.begin(), row.end());
    }
    Bytes file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    // Width and height have one byte each, so a side must not exceed 256, which is stored as 0.
    file.push_back(static_cast<std::uint8_t>(canvas.width()));
    file.push_back(static_cast<std::uint8_t>(canvas.height()));
    file.push_back(16);
    file.push_back(0);
    put16(file, 1);
    put16(file, 4);
    put32(file, static_cast<std::uint32_t>(image.size()));
    // The image follows the 6-byte directory header and its single 16-byte entry.
    put32(file, 6 + 16);
    file.insert(file.end(), image.begin(), image.end());
    return save(file, path, error);
}

}  // namespace artwork
