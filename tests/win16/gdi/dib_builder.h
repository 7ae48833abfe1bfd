// Packed DIBs in global memory, laid out as the decoder hands them over.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace win16::gdi::testing {

// The three parts stay separate here so that a test can spoil a header field without moving the
// others; DibBlock packs them in declaration order.
struct PackedDib {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::vector<std::uint8_t> bits;

    // Counts the elements the vectors really hold and not what the header claims, so a changed
    // biClrUsed or biHeight leaves it as it was.
    std::size_t size() const { return sizeof header + colors.size() * sizeof(RGBQUAD) + bits.size(); }
};

// A DIB of `bits_per_pixel` whose image rows (top first) hold the colour table indexes or,
// at 24 bits, the colours of `rows`.
inline PackedDib make_dib(int bits_per_pixel, const std::vector<std::vector<COLORREF>>& rows,
                          const std::vector<COLORREF>& table, bool top_down = false) {
    PackedDib dib;
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter.
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = top_down ? -height : height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = static_cast<WORD>(bits_per_pixel);
    dib.header.biCompression = BI_RGB;
    // Above 8 bits the table is ignored and biClrUsed stays 0.
    if (bits_per_pixel <= 8) {
        dib.header.biClrUsed = static_cast<DWORD>(table.size());
        for (COLORREF c : table) dib.colors.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which gives 16
    // bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32 * 4;
    // The zero fill matters because the 1-bit and 4-bit cases below OR their pixels into the
    // bytes.
    dib.bits.assign(stride * height, 0);
    for (int r = 0; r < height; ++r) {
        // A bottom-up DIB stores its last image row first: with two rows, r = 0 takes image row 1.
        const int image_row = top_down ? r : height - 1 - r;
        std::uint8_t* out = dib.bits.data() + stride * r;
        for (int x = 0; x < width; ++x) {
            const COLORREF v = rows[static_cast<std::size_t>(image_row)][static_cast<std::size_t>(x)];
            switch (bits_per_pixel) {
                case 1: out[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8)); break;
                // The even pixel takes the high half of the byte. Indexes must be below 16, as an
                // odd pixel is not masked and would spill into its neighbour.
                case 4: out[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4); break;
                case 8: out[x] = static_cast<std::uint8_t>(v); break;
                case 24:
                    out[3 * x] = GetBValue(v);
                    out[3 * x + 1] = GetGValue(v);
                    out[3 * x + 2] = GetRValue(v);
                    break;
            }
        }
    }
    return dib;
}

// The DIB in a global block of exactly its size (or `cut` bytes fewer), locked.
struct DibBlock {
    // Packs the whole DIB into a vector first and copies only `size` bytes, so `cut` falls on the
    // end of the bits. `cut` must not exceed the DIB's size, or the subtraction wraps.
    explicit DibBlock(const PackedDib& dib, std::size_t cut = 0) {
        size = dib.size() - cut;
        handle = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(size));
        data = static_cast<std::uint8_t*>(GlobalLock(handle));
        std::vector<std::uint8_t> all(dib.size());
        std::memcpy(all.data(), &dib.header, sizeof dib.header);
        if (!dib.colors.empty()) {
            std::memcpy(all.data() + sizeof dib.header, dib.colors.data(), dib.colors.size() * sizeof(RGBQUAD));
        }
        std::memcpy(all.data() + sizeof dib.header + dib.colors.size() * sizeof(RGBQUAD), dib.bits.data(),
                    dib.bits.size());
        std::memcpy(data, all.data(), size);
    }
    ~DibBlock() {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    // The destructor frees the handle, so a copy would free it twice.
    DibBlock(const DibBlock&) = delete;
    DibBlock& operator=(const DibBlock&) = delete;

    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(data); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(data); }
    // Where the bits start by the header's own colour count, as the program computes it.
    const void* bits() const {
        BITMAPINFOHEADER h;
        std::memcpy(&h, data, sizeof h);
        // A count of 0 means the full table for the depth: 256 entries at 8 bits, none at 24.
        const DWORD colors = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0u);
        return data + h.biSize + colors * 4;
    }

    HGLOBAL handle;
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

}  // namespace win16::gdi::testing
