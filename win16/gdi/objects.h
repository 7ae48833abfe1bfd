// GDI's object table: pens, brushes, bitmaps, palettes and fonts behind 16-bit handles.
// Stock objects live in the same table, are never counted and cannot be deleted.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "gdi/pixels.h"
#include "win16/display.h"
#include "win16/types.h"

namespace win16::gdi {

struct Pen {
    int style = 0;
    int width = 1;
    COLORREF color = 0;
};

struct Brush {
    bool hollow = false;
    COLORREF color = 0;
};

struct Bitmap {
    PixelBuffer pixels;
    HDC selected_into;  // a bitmap is in at most one memory DC at a time
};

struct InverseTable;

struct Palette {
    std::vector<PALETTEENTRY> entries;  // never changed once the palette is made
    // System palette index of each entry after the last realisation.
    std::vector<std::uint8_t> system_index;
    bool realized = false;
    // Made by the first DIB conversion that needs them (color.cpp): each 15-bit colour's
    // nearest entry, and its value for the entries' values in `inverse_values_for`.
    mutable std::shared_ptr<const InverseTable> nearest_entries;
    mutable std::shared_ptr<const InverseTable> inverse_values;
    mutable std::vector<std::uint8_t> inverse_values_for;
};

struct Font {};

struct GdiObject {
    std::variant<Pen, Brush, Bitmap, Palette, Font> data;
    bool stock = false;
    int selections = 0;  // how many DCs hold it selected
};

// Stock objects that GetStockObject does not hand out.
constexpr int kStockDefaultBitmap = 17;  // the 1 × 1 monochrome bitmap of a new memory DC

GdiObject* find_object(HGDIOBJ handle);
template <class T>
T* find(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    return object ? std::get_if<T>(&object->data) : nullptr;
}
HGDIOBJ add_object(GdiObject object);
HGDIOBJ stock_object(int index);
// Drops a non-stock object from the table; false for stock or unknown handles.
bool remove_object(HGDIOBJ handle);

// Counts of live non-stock objects by kind.
ObjectCounts count_objects();

}  // namespace win16::gdi
