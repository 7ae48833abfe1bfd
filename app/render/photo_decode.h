// Expanding a photo file through the decoder: the one sequence that both the full-screen
// display and the wallpaper command use.
#pragma once

#include <windows.h>

constexpr DWORD PALETTE_BLOCK_SIZE = 1032;  // a LOGPALETTE head, 256 entries and 4 bytes more

// One expansion in progress. The palette block and the abort callback's procedure instance
// live from expand_photo to end_photo_decode; the DIB block, once there, is the caller's to
// free with GlobalFree.
struct PhotoDecode {
    HGLOBAL palette_block;
    const LOGPALETTE* palette;  // the locked palette block, as the decoder filled it
    FARPROC abort_proc;         // PEEK_INPUT's procedure instance, when the expansion watched input
    HGLOBAL dib;                // 0 unless the expansion succeeded
};

// Expands the photo at `path` with the decoder flags for the display as it is now. With
// watch_input, PEEK_INPUT is the decoder's abort callback. TRUE when a DIB block came back.
// A palette block that cannot be had counts as a failed expansion. Either way, call
// end_photo_decode once the DIB block has been used.
BOOL expand_photo(LPCSTR path, BOOL watch_input, PhotoDecode* decode);

// Frees the abort callback's procedure instance, then unlocks and frees the palette block;
// the DIB block is left to the caller.
void end_photo_decode(PhotoDecode* decode);
