/*
 * Builds a small .BMP and a small .ICO in memory. Each makes its 4-bit DIB first, so that the size
 * is known when the headers in front of it are written. Numbers go out low byte first, whatever
 * the machine's own order.
 */
#include "picture_files.h"

#include <cstddef>

namespace rc_fuzz {

namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A BITMAPINFOHEADER of a 4-bit image with a full colour table, then its bits.
void put_dib(std::vector<std::uint8_t>& out, int width, int height, std::size_t bits_bytes) {
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(width));
    put_u32(out, static_cast<std::uint32_t>(height));
    put_u16(out, 1);
    put_u16(out, 4);
    for (int i = 0; i < 6; ++i) put_u32(out, 0);
    for (std::uint32_t i = 0; i < 16; ++i) put_u32(out, i * 0x111111u);
    for (std::size_t i = 0; i < bits_bytes; ++i) out.push_back(static_cast<std::uint8_t>(i * 7));
}

}  // namespace

std::vector<std::uint8_t> good_bmp() {
    std::vector<std::uint8_t> dib;
    // Eight 4-bit pixels fill 4 bytes, already the multiple of four a row needs, so 4 rows take
    // 16.
    put_dib(dib, 8, 4, 4 * 4);
    std::vector<std::uint8_t> file = {'B', 'M'};
    put_u32(file, static_cast<std::uint32_t>(14 + dib.size()));
    put_u32(file, 0);
    put_u32(file, 14 + 40 + 64);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

std::vector<std::uint8_t> good_ico() {
    std::vector<std::uint8_t> image;
    // The height of 64 counts 32 colour rows of 16 bytes and 32 mask rows of 4.
    put_dib(image, 32, 64, 16 * 32 + 4 * 32);  // colour bits, then the mask
    std::vector<std::uint8_t> file;
    put_u16(file, 0);
    put_u16(file, 1);
    put_u16(file, 1);
    file.insert(file.end(), {32, 32, 16, 0});
    put_u16(file, 1);
    put_u16(file, 4);
    put_u32(file, static_cast<std::uint32_t>(image.size()));
    // The image starts after the 6-byte header and one 16-byte entry.
    put_u32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace rc_fuzz
