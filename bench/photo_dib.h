// A decoded photo as the decoder hands it over: one global block holding a packed DIB
// (header, colour table, bits), with pixels and colours drawn from a fixed random sequence.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace bench {

// Builds a packed DIB in one locked global block and lends out pointers into it. The constructor
// does all the writing: header, colour table, then random bits. After that the object is
// read-only, and convert() and create_palette() read the block to make GDI objects that the caller
// must delete. Pointers from header(), info() and bits() last only as long as the object.
class PhotoDib {
public:
    // `colors` table entries for 4 and 8 bits a pixel (indexes stay below it).
    PhotoDib(int width, int height, int bits_per_pixel, int colors = 0) : width_(width), height_(height) {
        // The fixed seed gives the same sequence on each run, so equal arguments give identical
        // bytes.
        std::mt19937 random(1620);
        // Rows are padded to whole 32-bit words, as a DIB requires: 1620 pixels at 24 bits make
        // 38880 bits, or 4860 bytes, while a single pixel still takes 4 bytes.
        stride_ = (static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32 * 4;
        const std::size_t table = bits_per_pixel <= 8 ? static_cast<std::size_t>(colors) * sizeof(RGBQUAD) : 0;
        const std::size_t size = sizeof(BITMAPINFOHEADER) + table + stride_ * height;
        block_ = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
        // The block stays locked until the destructor, which keeps data_ and bits_ valid.
        data_ = static_cast<std::uint8_t*>(GlobalLock(block_));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bits_per_pixel);
        header.biCompression = BI_RGB;
        // create_palette() takes its entry count from this field.
        header.biClrUsed = bits_per_pixel <= 8 ? static_cast<DWORD>(colors) : 0;
        std::memcpy(data_, &header, sizeof header);
        for (int i = 0; i < (bits_per_pixel <= 8 ? colors : 0); ++i) {
            const auto c = static_cast<std::uint32_t>(random());
            const RGBQUAD quad{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
            std::memcpy(data_ + sizeof header + sizeof quad * static_cast<std::size_t>(i), &quad, sizeof quad);
        }
        bits_ = data_ + sizeof header + table;
        // Fills the padding bytes too, with one draw for each byte. At 4 and 8 bits `colors` must
        // not be 0, since it is the divisor.
        for (std::size_t i = 0; i < stride_ * height; ++i) {
            const auto r = static_cast<std::uint32_t>(random());
            switch (bits_per_pixel) {
                case 8: bits_[i] = static_cast<std::uint8_t>(r % static_cast<std::uint32_t>(colors)); break;
                // Two pixels a byte, the left one in the high nibble: with 16 colours, r = 0x1234
                // gives 4 and 2, so 0x42. More than 16 colours would spill out of a nibble.
                case 4:
                    bits_[i] = static_cast<std::uint8_t>((r % static_cast<std::uint32_t>(colors)) << 4 |
                                                         (r >> 8) % static_cast<std::uint32_t>(colors));
                    break;
                default: bits_[i] = static_cast<std::uint8_t>(r); break;
            }
        }
    }
    ~PhotoDib() {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    // A copy would free the same block a second time.
    PhotoDib(const PhotoDib&) = delete;
    PhotoDib& operator=(const PhotoDib&) = delete;

    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(data_); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(data_); }
    const std::uint8_t* bits() const { return bits_; }
    std::size_t bits_bytes() const { return stride_ * static_cast<std::size_t>(height_); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The colour table as a palette, as the decoder's palette block gives it.
    HPALETTE create_palette() const {
        const int colors = static_cast<int>(header()->biClrUsed);
        // LOGPALETTE already contains one entry, so the buffer has one to spare.
        std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(colors));
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = static_cast<WORD>(colors);
        const std::uint8_t* table = data_ + sizeof(BITMAPINFOHEADER);
        for (int i = 0; i < colors; ++i) {
            const std::uint8_t* quad = table + 4 * i;
            // RGBQUAD stores blue first and PALETTEENTRY red first, hence the reversed indexes.
            const PALETTEENTRY entry{quad[2], quad[1], quad[0], 0};
            std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry) + sizeof entry * static_cast<std::size_t>(i),
                        &entry, sizeof entry);
        }
        return CreatePalette(logical);
    }

    // CreateDIBitmap as the program's dib_to_bitmap calls it.
    HBITMAP convert(HDC screen) const {
        // CBM_INIT has the new bitmap filled from the bits; DIB_RGB_COLORS says the table holds
        // colours, not palette indexes.
        return CreateDIBitmap(screen, header(), CBM_INIT, bits(), info(), DIB_RGB_COLORS);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    HGLOBAL block_;
    std::uint8_t* data_ = nullptr;
    std::uint8_t* bits_ = nullptr;
};

}  // namespace bench
