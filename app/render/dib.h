// Packed DIBs as the decoder hands them back: header, colour table, bits.
#pragma once

#include <windows.h>

// The colour table's length in bytes: biClrUsed entries when set, else the full table of
// a 1-, 4- or 8-bit DIB, else none.
WORD dib_color_bytes(const BITMAPINFOHEADER* header);

// A device-dependent bitmap of the screen made from a DIB block, through `palette` when one
// is given (0 for none). 0 for a DIB handle of 0 or when the block or the bitmap fails;
// the caller deletes the bitmap.
HBITMAP dib_to_bitmap(HGLOBAL dib, HPALETTE palette);
