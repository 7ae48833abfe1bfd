// SORNDEC: expands an .IMJ photo (a JFIF stream) into a packed DIB in global memory and a
// logical palette. Its one entry point, IMAGE_EXPAND_MEM, is exported by name.
#pragma once

#include <cstdint>

#include <windows.h>

// --- flags: decode_mode in the low byte, OR-ed with the two option bits ----------------
constexpr DWORD SORNDEC_MODE_MASK = 0x000000FF;
constexpr DWORD SORNDEC_MODE_TRUE_COLOR = 0;         // 24 bits per pixel, 256-colour palette to go with it
constexpr DWORD SORNDEC_MODE_COLORS_236 = 2;         // 8 bits per pixel, at most 236 colours
constexpr DWORD SORNDEC_MODE_COLORS_16 = 3;          // 4 bits per pixel, 16 colours
constexpr DWORD SORNDEC_MODE_GRAY = 4;               // 8 bits per pixel, grays
constexpr DWORD SORNDEC_DITHER = 0x00010000;         // error diffusion (Floyd-Steinberg)
constexpr DWORD SORNDEC_PHOTO_PALETTE = 0x01000000;  // colours chosen for this photo, not a fixed set

// What the modes deliver (biBitCount / biClrUsed, palette block entries):
//   0: 24 / 0, 256 entries chosen for the photo (for a palette display showing it anyway).
//   2: 8 / n, n <= 236 entries: the photo's colours with SORNDEC_PHOTO_PALETTE, else a
//      6x6x6 cube with 20 grays; so with the 20 static colours of a 256-colour display
//      every entry gets a hardware slot of its own.
//   3: 4 / n, n <= 16: the photo's colours with SORNDEC_PHOTO_PALETTE, else the 16 VGA
//      colours. The program loads entries 0-15 into the VGA colour table.
//      With SORNDEC_PHOTO_PALETTE in modes 2 and 3, a gray photo (one component, or every
//      pixel gray) gets only grays: the levels it uses, or the best n when it uses more;
//      a small photo (up to 10,000 pixels) counts every pixel, and one of no more than n
//      colours gets exactly its colours.
//   4: 8 / 16 with SORNDEC_DITHER: 16 evenly spaced grays (0, 17, ... 255), pixels dithered
//      to them, so the photo looks the same whether the display has 16 colours (which get
//      only entries 0-15) or 256; 8 / 256 without it: every gray level, pixel = level.
// Bits are bottom-up, rows padded to 4 bytes. The block is returned unlocked.
// Adobe CMYK and YCCK photos come out as RGB (their inverted inks: each channel times K).
// A file that ends early still gives its picture when every row has its first data: with
// its end marker missing, or cut in a later scan of a progressive file (those rows then
// show what the scans before gave).

// --- results -------------------------------------------------------------------------
// 0 or more: success. Negative: failure; the handle variable is left as it was, nothing
// is allocated and the palette block is untouched.
constexpr std::int16_t SORNDEC_OK = 0;
constexpr std::int16_t SORNDEC_ERR_ARGUMENT = -1;     // null path, handle or palette; unknown mode
constexpr std::int16_t SORNDEC_ERR_NOT_FOUND = -2;    // the path names no readable file
constexpr std::int16_t SORNDEC_ERR_EMPTY = -3;        // the file holds no bytes
constexpr std::int16_t SORNDEC_ERR_NOT_JPEG = -4;     // it does not start as a JPEG stream
constexpr std::int16_t SORNDEC_ERR_TRUNCATED = -5;    // the data ends before the last row
constexpr std::int16_t SORNDEC_ERR_CORRUPT = -6;      // the stream is malformed
constexpr std::int16_t SORNDEC_ERR_TOO_LARGE = -7;    // over the size limits below
constexpr std::int16_t SORNDEC_ERR_UNSUPPORTED = -8;  // 12-bit, lossless or hierarchical JPEG, or a
                                                      // colour space with no RGB form
constexpr std::int16_t SORNDEC_ERR_NO_MEMORY = -9;    // GlobalAlloc failed
constexpr std::int16_t SORNDEC_ERR_ABORTED = -10;     // the abort callback answered non-zero

// Limits on what a file may ask for. Every JPEG up to 8192 x 8192 decodes in every mode:
// the memory limit covers the most such a photo needs, a progressive one of four full-size
// components (CMYK), whose coefficients libjpeg keeps whole (8 bytes a pixel), beside a
// true-colour DIB (3 bytes a pixel), with room for libjpeg's own rows. In modes 2 and 3 a
// progressive photo whose decoded rows would not fit as well is decoded twice from those
// coefficients instead.
constexpr DWORD SORNDEC_MAX_DIMENSION = 8192;                // width and height, pixels
constexpr DWORD SORNDEC_MAX_MEMORY = 768u * 1024 * 1024;     // DIB plus working memory, bytes
constexpr DWORD SORNDEC_MAX_FILE_BYTES = 64u * 1024 * 1024;  // the .IMJ file itself
constexpr int SORNDEC_MAX_SCANS = 1000;                      // scans of a progressive file

// Called while the library works, at least every 2 ms; a non-zero answer stops the decode.
using SorndecAbortProc = WORD (*)();

extern "C" {

// path: DOS path of the .IMJ file (C:\VMR\NAME.IMJ). dib_handle_out: the caller's handle
// variable, written only on success. reserved: 0. palette_block: the locked 1032-byte
// LOGPALETTE block, written only on success. flags: mode and option bits above.
// abort_proc: the abort callback, or null.
std::int16_t IMAGE_EXPAND_MEM(LPCSTR path, HGLOBAL* dib_handle_out, DWORD reserved, void* palette_block, DWORD flags,
                              SorndecAbortProc abort_proc);
}

using ImageExpandMemFn = decltype(&IMAGE_EXPAND_MEM);
