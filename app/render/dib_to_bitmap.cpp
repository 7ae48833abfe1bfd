/*
 * Turns a packed DIB into a screen bitmap, leaving the block itself to the caller.
 */
#include "render/dib.h"

HBITMAP dib_to_bitmap(HGLOBAL dib, HPALETTE palette) {
    if (!dib) return 0;
    auto* start = static_cast<BYTE*>(GlobalLock(dib));
    if (!start) return 0;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(start);
    HDC screen = GetDC(NULL);
    HPALETTE kept = 0;
    if (palette) {
        // The palette must be realized before CreateDIBitmap, which converts the colours through
        // this DC.
        kept = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    // With a 40-byte header and a full 8-bit table, the bits start at 40 + 1024 = 1064.
    const BYTE* bits = start + LOWORD(header->biSize) + dib_color_bytes(header);
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(start),
                                    DIB_RGB_COLORS);
    if (palette) SelectPalette(screen, kept, FALSE);
    ReleaseDC(NULL, screen);
    GlobalUnlock(dib);
    return bitmap;
}
