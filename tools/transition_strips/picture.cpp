/*
 * Computes a small landscape from formulas and turns it into a GDI bitmap. make_landscape() asks
 * landscape() for the colour at each pixel's centre, packs the results into a 24-bit DIB and
 * creates the bitmap from that through two temporary global blocks. Nothing is random or
 * remembered, so the same size gives the same scene each time. The caller owns the returned
 * bitmap.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace strips {

namespace {

// Channels run from 0 to 255 but stay fractional until the pixels are written.
struct Rgb {
    double r, g, b;
};

// t = 0 gives a and t = 1 gives b; t is not clamped.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The landscape at (u, v), both from 0 to 1, v downwards: sky, sun, two ridges, a lake.
Rgb landscape(double u, double v) {
    const double horizon = 0.62;
    const double far_ridge = 0.42 + 0.07 * std::sin(u * 7.0 + 1.0) + 0.04 * std::sin(u * 17.0);
    // The sines keep this between 0.45 and 0.59, always above the horizon at 0.62, so the division
    // by horizon - near_ridge below cannot be by zero.
    const double near_ridge = 0.52 + 0.05 * std::sin(u * 4.0 + 2.5) + 0.02 * std::sin(u * 23.0);
    if (v > horizon) {
        // The lake mirrors the sky above the horizon, darker and bluer.
        const Rgb above = landscape(u, 2 * horizon - v);
        // The mirrored v always lies above the horizon (v = 1 maps to 0.24), so the recursion goes
        // one level deep. The blue share grows from 0.45 at the horizon to 0.75 at the bottom.
        return mix(above, Rgb{20, 60, 110}, 0.45 + 0.3 * (v - horizon) / (1 - horizon));
    }
    if (v > near_ridge) return mix(Rgb{60, 110, 50}, Rgb{30, 70, 35}, (v - near_ridge) / (horizon - near_ridge));
    if (v > far_ridge) return mix(Rgb{110, 120, 150}, Rgb{80, 95, 120}, (v - far_ridge) / 0.2);
    const double du = u - 0.72;
    // The factor 0.75 makes the sun round on a 4:3 picture; at 160 by 120 its radius is about 12
    // pixels.
    const double dv = (v - 0.22) * 0.75;
    if (du * du + dv * dv < 0.006) return Rgb{255, 236, 170};
    return mix(Rgb{40, 80, 170}, Rgb{250, 190, 130}, std::clamp(v / horizon, 0.0, 1.0));
}

}  // namespace

HBITMAP make_landscape(HDC dc, int width, int height) {
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        // DIB rows run from the bottom up.
        std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const Rgb c = landscape((x + 0.5) / width, (y + 0.5) / height);
            // A 24-bit DIB stores blue, green, red. The clamp comes before the cast because
            // converting an out-of-range double to a byte is undefined.
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0, 255.0));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0, 255.0));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0, 255.0));
        }
    }
    // CreateDIBitmap reads its pointers' sizes from the global blocks that hold them.
    const HGLOBAL header_block = GlobalAlloc(GMEM_FIXED, sizeof header);
    const HGLOBAL bits_block = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(bits.size()));
    auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(header_block));
    auto* pixels = static_cast<std::uint8_t*>(GlobalLock(bits_block));
    *info = header;
    std::copy(bits.begin(), bits.end(), pixels);
    // CBM_INIT copies the pixels into the new bitmap, so both blocks can be freed straight after.
    const HBITMAP bitmap = CreateDIBitmap(dc, info, CBM_INIT, pixels, reinterpret_cast<const BITMAPINFO*>(info),
                                          DIB_RGB_COLORS);
    GlobalUnlock(bits_block);
    GlobalFree(bits_block);
    GlobalUnlock(header_block);
    GlobalFree(header_block);
    return bitmap;
}

}  // namespace strips
