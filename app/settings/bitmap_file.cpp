/*
 * Saves a packed DIB block as a bitmap file. write_bmp builds the file header from the block's own
 * header and size, then sends header and block through the caller's writer. A short write at any
 * point turns the result into 0, and the block is only locked and unlocked here, so it stays the
 * caller's to free.
 */
#include "settings/bitmap_file.h"

#include "render/dib.h"

namespace {

constexpr WORD BMP_TYPE = 0x4D42;  // "BM"
constexpr DWORD FILE_HEADER_BYTES = sizeof(BITMAPFILEHEADER);

BITMAPFILEHEADER file_header_of(const BITMAPINFOHEADER* dib, DWORD dib_bytes) {
    BITMAPFILEHEADER header{};
    header.bfType = BMP_TYPE;
    header.bfSize = dib_bytes + FILE_HEADER_BYTES;
    // The pixels start after both headers and the colour table: with biSize 40 and 1024 colour
    // bytes, 1024 + 40 + 14 = 1078.
    header.bfOffBits = dib_color_bytes(dib) + dib->biSize + FILE_HEADER_BYTES;
    return header;
}

}  // namespace

DWORD write_huge(HFILE file, const BYTE* data, DWORD count, FILE_WRITER writer) {
    DWORD remaining = count;
    const BYTE* at = data;
    // 70000 bytes go out as 32767, 32767 and a last call of 4466; exactly 32767 bytes take just
    // the last call.
    while (remaining > BMP_WRITE_PIECE) {
        if (writer(file, at, BMP_WRITE_PIECE) != BMP_WRITE_PIECE) return 0;
        remaining -= BMP_WRITE_PIECE;
        at += BMP_WRITE_PIECE;
    }
    const UINT last = static_cast<UINT>(remaining);
    return writer(file, at, last) == last ? count : 0;
}

WORD write_bmp(LPCSTR path, HGLOBAL dib, FILE_WRITER writer) {
    if (!dib) return 0;
    OFSTRUCT scratch;
    const HFILE file = OpenFile(path, &scratch, OF_CREATE | OF_READWRITE);
    if (file == HFILE_ERROR) return 0;

    const DWORD dib_bytes = GlobalSize(dib);
    const auto* start = static_cast<const BYTE*>(GlobalLock(dib));
    // A block too small for its own header has nothing to describe the file with.
    BOOL whole = start != nullptr && dib_bytes >= sizeof(BITMAPINFOHEADER);
    if (whole) {
        const BITMAPFILEHEADER header = file_header_of(reinterpret_cast<const BITMAPINFOHEADER*>(start), dib_bytes);
        whole = writer(file, &header, FILE_HEADER_BYTES) == FILE_HEADER_BYTES &&
                write_huge(file, start, dib_bytes, writer) == dib_bytes;
    }
    if (start) GlobalUnlock(dib);
    // Data the system still held back can fail to reach the disk only at the close.
    const BOOL closed = _lclose(file) == 0;
    return whole && closed ? 1 : 0;
}
