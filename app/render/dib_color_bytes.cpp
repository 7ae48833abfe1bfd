/*
 * Sizes the table at 4 bytes an entry: 256 entries make 1024 bytes.
 */
#include "render/dib.h"

WORD dib_color_bytes(const BITMAPINFOHEADER* header) {
    if (header->biClrUsed != 0) return static_cast<WORD>(LOWORD(header->biClrUsed) * 4);
    switch (header->biBitCount) {
        case 1: return 8;
        case 4: return 64;
        case 8: return 1024;
        default: return 0;
    }
}
