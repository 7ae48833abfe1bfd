// Windows bitmap files: a 14-byte file header followed by a packed DIB block as it is.
#pragma once

#include <windows.h>

// How a piece of a file is written: _lwrite, or a stand-in that records the calls.
using FILE_WRITER = UINT (*)(HFILE file, const void* data, UINT count);

// The largest piece one _lwrite is given: its count is 16 bits wide.
constexpr UINT BMP_WRITE_PIECE = 32767;

// Writes `count` bytes in pieces of BMP_WRITE_PIECE while more than that remain, then the
// rest in one call. `count` when every piece was written whole, else 0.
DWORD write_huge(HFILE file, const BYTE* data, DWORD count, FILE_WRITER writer = _lwrite);

// Creates (or empties) the file at `path` and writes the DIB block behind its file header.
// 1 only when the file was written whole and closed without an error, else 0; the caller
// removes a file left behind by a failure.
WORD write_bmp(LPCSTR path, HGLOBAL dib, FILE_WRITER writer = _lwrite);
