/*
 * Keeps device contexts in a table behind their handles and tracks which GDI objects they hold.
 * Creating a DC fills its slots with stock objects and raises their selection counts; selecting
 * swaps one slot and moves the count, and removal lowers the counts again. A bitmap also records
 * the memory DC that holds it, which keeps it out of a second one. Drawing code asks for a canvas
 * and the selected pen, brush or palette at the moment it draws, so a surface or object that has
 * gone is noticed then.
 */
#include "gdi/dc.h"

#include "base/handle_table.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace win16::gdi {

namespace {

HandleTable<Dc>& table() {
    static HandleTable<Dc> instance(1);
    return instance;
}

void hold(HGDIOBJ handle) {
    if (GdiObject* object = find_object(handle)) ++object->selections;
}

// The count stops at zero, so an unmatched release can't wrap or go negative.
void let_go(HGDIOBJ handle) {
    if (GdiObject* object = find_object(handle); object && object->selections > 0) --object->selections;
}

}  // namespace

Dc* find_dc(HDC handle) { return table().find(handle.value); }

// The caller sets the kind, surface, origin and clip; pens and other selections it put in are
// overwritten here. Each held object is counted once, to be balanced by remove_dc.
HDC add_dc(Dc dc) {
    dc.pen = stock_object(BLACK_PEN);
    dc.brush = stock_object(WHITE_BRUSH);
    dc.font = stock_object(SYSTEM_FONT);
    dc.palette = stock_object(DEFAULT_PALETTE);
    if (dc.kind == DcKind::Memory) dc.bitmap = stock_object(kStockDefaultBitmap);
    for (HGDIOBJ held : {dc.pen, dc.brush, dc.font, dc.palette, dc.bitmap}) hold(held);
    return HDC(table().add(dc));
}

bool remove_dc(HDC handle) {
    Dc* dc = find_dc(handle);
    if (!dc) return false;
    // Everything is released before the erase, because `dc` points into the table entry that the
    // erase destroys.
    for (HGDIOBJ held : {dc->pen, dc->brush, dc->font, dc->palette, dc->bitmap}) let_go(held);
    // Clearing the owner lets another memory DC select this bitmap.
    if (Bitmap* bitmap = find<Bitmap>(dc->bitmap); bitmap && bitmap->selected_into == handle) {
        bitmap->selected_into = HDC();
    }
    table().erase(handle.value);
    return true;
}

std::optional<Canvas> canvas_of(const Dc& dc) {
    if (dc.kind == DcKind::Memory) {
        Bitmap* bitmap = find<Bitmap>(dc.bitmap);
        if (!bitmap) return std::nullopt;
        PixelBuffer& pixels = bitmap->pixels;
        return Canvas{&pixels, 0, 0, IRect{0, 0, pixels.width, pixels.height}};
    }
    if (!dc.surface) return std::nullopt;
    PixelBuffer& pixels = dc.surface->pixels;
    const IRect bounds{0, 0, pixels.width, pixels.height};
    // The clip is cut to the surface so that drawing can't leave its pixels. With origin (10, 20),
    // DC point (0, 0) is surface pixel (10, 20).
    return Canvas{&pixels, dc.origin.x, dc.origin.y, intersect(dc.clip, bounds), dc.surface};
}

std::size_t count_dcs() { return table().size(); }

// The DCs stay in the table with valid handles; canvas_of then returns nullopt for them.
void forget_surface(const Surface* surface) {
    for (auto& [handle, dc] : table()) {
        if (dc.surface == surface) dc.surface = nullptr;
    }
}

const Pen& selected_pen(const Dc& dc) {
    if (const Pen* pen = find<Pen>(dc.pen)) return *pen;
    return *find<Pen>(stock_object(BLACK_PEN));
}

const Brush& selected_brush(const Dc& dc) {
    if (const Brush* brush = find<Brush>(dc.brush)) return *brush;
    return *find<Brush>(stock_object(WHITE_BRUSH));
}

const Palette& selected_palette(const Dc& dc) {
    if (const Palette* palette = find<Palette>(dc.palette)) return *palette;
    return *find<Palette>(stock_object(DEFAULT_PALETTE));
}

// --- Windows-named functions ---------------------------------------------------------

}  // namespace win16::gdi

using namespace win16::gdi;

HDC CreateCompatibleDC(HDC dc) {
    // A NULL DC asks for one compatible with the screen; any other must exist.
    if (dc && !find_dc(dc)) return HDC();
    // A default Dc is a memory DC, so add_dc gives it the stock bitmap; nothing is copied from the
    // DC passed in.
    return add_dc(Dc{});
}

BOOL DeleteDC(HDC dc) {
    const Dc* found = find_dc(dc);
    // Window and screen DCs go back through ReleaseDC/EndPaint, not DeleteDC.
    if (!found || found->kind != DcKind::Memory) return FALSE;
    return remove_dc(dc) ? TRUE : FALSE;
}

// All refusals come before any count or slot changes, so a failed call leaves the DC as it was. An
// object type with no slot here also fails.
HGDIOBJ SelectObject(HDC dc_handle, HGDIOBJ handle) {
    Dc* dc = find_dc(dc_handle);
    GdiObject* object = find_object(handle);
    if (!dc || !object) return HGDIOBJ();

    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<Pen>(object->data)) slot = &dc->pen;
    if (std::holds_alternative<Brush>(object->data)) slot = &dc->brush;
    if (std::holds_alternative<Font>(object->data)) slot = &dc->font;
    if (Bitmap* bitmap = std::get_if<Bitmap>(&object->data)) {
        if (dc->kind != DcKind::Memory) return HGDIOBJ();
        // The stock 1 × 1 bitmap is every new memory DC's, so only real bitmaps are exclusive.
        if (!object->stock && bitmap->selected_into && !(bitmap->selected_into == dc_handle)) return HGDIOBJ();
        const PixelFormat format = bitmap->pixels.format;
        if (format != PixelFormat::Mono && format != driver::screen_format()) return HGDIOBJ();
        // The old bitmap is freed before the new one is claimed: reselecting the same bitmap
        // clears its owner and the next line sets it again.
        if (Bitmap* previous = find<Bitmap>(dc->bitmap)) previous->selected_into = HDC();
        if (!object->stock) bitmap->selected_into = dc_handle;
        slot = &dc->bitmap;
    }
    // Palettes go in through SelectPalette only, as in Windows.
    if (!slot) return HGDIOBJ();

    const HGDIOBJ previous = *slot;
    // Lowering before raising keeps the count right when the same object is selected again: 1 goes
    // to 0 and back to 1.
    if (GdiObject* old = find_object(previous); old && old->selections > 0) --old->selections;
    ++object->selections;
    *slot = handle;
    return previous;
}
