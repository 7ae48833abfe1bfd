/*
 * Owns the GDI objects, stock and program-made alike, in one table that maps 16-bit handles to
 * them. The table is built with its stock objects on first use, and the functions below reach it
 * through table(). The stock flag set at that time is what later keeps an object from being
 * removed or counted.
 */
#include "gdi/objects.h"

#include <unordered_map>

#include "base/handle_table.h"
#include "gdi/driver.h"
#include "win16/gdi.h"

namespace win16::gdi {

namespace {

// The default palette holds the 20 static colours, realised where they already are.
Palette default_palette() {
    Palette palette;
    for (int i = 0; i < driver::kStaticColors; ++i) {
        const Rgb c = driver::static_colors()[static_cast<std::size_t>(i)];
        palette.entries.push_back(PALETTEENTRY{c.r, c.g, c.b, 0});
        // Matches the driver's layout: the last ten colours sit at system entries 246-255, so no
        // realisation is needed to find them.
        palette.system_index.push_back(static_cast<std::uint8_t>(i < 10 ? i : i + 236));
    }
    palette.realized = true;
    return palette;
}

struct ObjectTable {
    HandleTable<GdiObject> objects{0x0100};  // below lie the stock handles
    std::unordered_map<int, WORD> stock;

    ObjectTable() {
        const auto add_stock = [this](int index, GdiObject object) {
            object.stock = true;
            // Offset by one because handle 0 means no object. The internal bitmap, index 17, gets
            // handle 18, well below the 0x0100 where other handles begin.
            const WORD handle = static_cast<WORD>(index + 1);
            objects.add_at(handle, std::move(object));
            stock.emplace(index, handle);
        };
        add_stock(WHITE_BRUSH, {Brush{false, RGB(255, 255, 255)}});
        add_stock(LTGRAY_BRUSH, {Brush{false, RGB(192, 192, 192)}});
        add_stock(GRAY_BRUSH, {Brush{false, RGB(128, 128, 128)}});
        add_stock(DKGRAY_BRUSH, {Brush{false, RGB(64, 64, 64)}});
        add_stock(BLACK_BRUSH, {Brush{false, RGB(0, 0, 0)}});
        add_stock(NULL_BRUSH, {Brush{true, 0}});
        add_stock(WHITE_PEN, {Pen{PS_SOLID, 1, RGB(255, 255, 255)}});
        add_stock(BLACK_PEN, {Pen{PS_SOLID, 1, RGB(0, 0, 0)}});
        add_stock(NULL_PEN, {Pen{PS_NULL, 1, 0}});
        add_stock(SYSTEM_FONT, {Font{}});
        add_stock(DEFAULT_PALETTE, {default_palette()});
        add_stock(kStockDefaultBitmap, {Bitmap{PixelBuffer(1, 1, PixelFormat::Mono), HDC()}});
    }
};

ObjectTable& table() {
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation. The constructor must not call table() itself, as re-entering this
    // initialisation is undefined.
    static ObjectTable instance;
    return instance;
}

}  // namespace

GdiObject* find_object(HGDIOBJ handle) { return table().objects.find(handle.value); }

HGDIOBJ add_object(GdiObject object) { return HGDIOBJ(table().objects.add(std::move(object))); }

HGDIOBJ stock_object(int index) {
    const auto& stock = table().stock;
    const auto it = stock.find(index);
    // An index without a stock object gives the null handle.
    return it == stock.end() ? HGDIOBJ() : HGDIOBJ(it->second);
}

bool remove_object(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    // Selection into a DC is not checked here; DeleteObject does that before it calls, and a
    // direct caller has to do the same.
    if (!object || object->stock) return false;
    table().objects.erase(handle.value);
    return true;
}

ObjectCounts count_objects() {
    ObjectCounts counts;
    for (const auto& [handle, object] : table().objects) {
        if (object.stock) continue;
        // The branches are picked at compile time by the type held. A kind newly added to the
        // variant would still compile but go uncounted until it gets a line here.
        std::visit(
            [&counts](const auto& data) {
                using T = std::decay_t<decltype(data)>;
                if constexpr (std::is_same_v<T, Pen>) ++counts.pen;
                if constexpr (std::is_same_v<T, Brush>) ++counts.brush;
                if constexpr (std::is_same_v<T, Bitmap>) ++counts.bitmap;
                if constexpr (std::is_same_v<T, Palette>) ++counts.palette;
                if constexpr (std::is_same_v<T, Font>) ++counts.font;
            },
            object.data);
    }
    return counts;
}

}  // namespace win16::gdi
