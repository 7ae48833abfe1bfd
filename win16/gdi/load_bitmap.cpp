// LoadBitmap: a device bitmap, compatible with the display, from an instance's bitmap
// resource (a packed DIB). A missing or malformed resource gives 0.
#include <cstring>

#include "gdi/dib.h"
#include "win16/display.h"
#include "win16/gdi.h"
#include "win16/resources.h"

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const BitmapResource* resource = win16::find_bitmap(instance, name);
    if (resource == nullptr) return HBITMAP();
    const std::uint8_t* dib = resource->dib.data();
    const std::size_t size = resource->dib.size();
    auto layout = win16::gdi::read_dib_header(dib, size);
    if (!layout || !win16::gdi::read_dib_colors(*layout, dib, size, DIB_RGB_COLORS)) return HBITMAP();
    // The bits follow the colour table; a bitmap of more than 8 bits a pixel has none.
    const std::uint8_t* bits = layout->table != nullptr ? layout->table + 4 * layout->colors : nullptr;
    if (bits == nullptr) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, dib, sizeof header);
        bits = dib + header.biSize;
    }
    const std::size_t bits_bytes = size - static_cast<std::size_t>(bits - dib);
    return win16::gdi::create_dib_bitmap_bounded(HDC(), dib, size, CBM_INIT, bits, bits_bytes, dib, size,
                                                 DIB_RGB_COLORS);
}
