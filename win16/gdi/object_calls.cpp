// GetStockObject, DeleteObject, GetObject, and the solid brushes and pens.
#include <cstring>

#include "gdi/driver.h"
#include "gdi/objects.h"
#include "win16/gdi.h"

using namespace win16::gdi;

HGDIOBJ GetStockObject(int index) {
    // The internal stock bitmap is no Windows stock object.
    if (index == kStockDefaultBitmap) return HGDIOBJ();
    return stock_object(index);
}

// Stock objects stay (deleting one is harmless, as in Windows). An object still selected into
// a DC is refused and stays alive: the DC would otherwise hold a dangling handle.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    if (object->selections > 0) return FALSE;
    if (const Bitmap* bitmap = std::get_if<Bitmap>(&object->data); bitmap && bitmap->selected_into) return FALSE;
    return remove_object(handle) ? TRUE : FALSE;
}

namespace {

int copy_out(const void* data, int data_size, int size, void* buffer) {
    if (!buffer) return data_size;
    if (size <= 0) return 0;
    const int n = std::min(size, data_size);
    std::memcpy(buffer, data, static_cast<std::size_t>(n));
    return n;
}

BITMAP bitmap_info(const Bitmap& bitmap) {
    const PixelBuffer& p = bitmap.pixels;
    BITMAP info{};
    info.bmWidth = static_cast<std::int16_t>(p.width);
    info.bmHeight = static_cast<std::int16_t>(p.height);
    int planes = 1;
    int bits = 1;
    switch (p.format) {
        case PixelFormat::Mono: break;
        case PixelFormat::Index4: planes = 4; break;  // the VGA's four planes of one bit
        case PixelFormat::Index8: bits = 8; break;
        case PixelFormat::Xrgb32: bits = 24; break;
    }
    info.bmPlanes = static_cast<BYTE>(planes);
    info.bmBitsPixel = static_cast<BYTE>(bits);
    // Win16 bitmap rows are word aligned, one plane at a time.
    info.bmWidthBytes = static_cast<std::int16_t>((p.width * bits + 15) / 16 * 2);
    return info;
}

}  // namespace

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    GdiObject* object = find_object(handle);
    if (!object) return 0;
    if (const Bitmap* bitmap = std::get_if<Bitmap>(&object->data)) {
        const BITMAP info = bitmap_info(*bitmap);
        return copy_out(&info, sizeof info, size, buffer);
    }
    if (const Pen* pen = std::get_if<Pen>(&object->data)) {
        const LOGPEN info{static_cast<UINT>(pen->style), POINT{static_cast<std::int16_t>(pen->width), 0}, pen->color};
        return copy_out(&info, sizeof info, size, buffer);
    }
    if (const Brush* brush = std::get_if<Brush>(&object->data)) {
        const LOGBRUSH info{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->color, 0};
        return copy_out(&info, sizeof info, size, buffer);
    }
    if (std::holds_alternative<Font>(object->data)) {
        // The one font is the system font: 16 pixels high, 8 wide on average, bold.
        LOGFONT info{};
        info.lfHeight = 16;
        info.lfWidth = 8;
        info.lfWeight = 700;
        std::memcpy(info.lfFaceName, "System", 7);
        return copy_out(&info, sizeof info, size, buffer);
    }
    if (const Palette* palette = std::get_if<Palette>(&object->data)) {
        const WORD count = static_cast<WORD>(palette->entries.size());
        return copy_out(&count, sizeof count, size, buffer);
    }
    return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) { return HBRUSH(add_object({Brush{false, color}})); }

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return HPEN();
    // Windows draws styled pens only one pixel wide.
    if (style != PS_SOLID && style != PS_INSIDEFRAME && style != PS_NULL) width = 1;
    return HPEN(add_object({Pen{style, std::max(1, width), color}}));
}
