// CreatePalette, SelectPalette, RealizePalette, UnrealizeObject.
//
// On the 256-colour display the system palette keeps 20 static colours (entries 0-9 and
// 246-255); realising a palette in the foreground gives it the 236 entries between, in its
// own order, reusing a static or already placed colour that matches exactly (unless
// PC_NOCOLLAPSE or PC_RESERVED says not to). Entries that find no free place take the
// nearest colour in use. A background realisation only takes entries still free.
#include "gdi/palette.h"

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/driver_calls.h"
#include "gdi/objects.h"

namespace win16::gdi {

namespace {

HGDIOBJ foreground;

int exact_in_use(const driver::SystemPalette& system, Rgb c) {
    for (int i = 0; i < driver::kSystemPaletteSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (system.in_use[index] && system.color[index] == c) return i;
    }
    return -1;
}

int nearest_in_use(const driver::SystemPalette& system, Rgb c) {
    int best = 0;
    int best_distance = 1 << 30;
    for (int i = 0; i < driver::kSystemPaletteSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!system.in_use[index]) continue;
        const int d = color_distance(c, system.color[index]);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

int first_free(const driver::SystemPalette& system) {
    for (int i = 10; i < driver::kSystemPaletteSize - 10; ++i) {
        if (!system.in_use[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

// Places each entry of `palette`; returns how many took a system entry of their own.
UINT realize(Palette& palette) {
    driver::SystemPalette& system = driver::system_palette();
    UINT placed = 0;
    palette.system_index.assign(palette.entries.size(), 0);
    for (std::size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& e = palette.entries[i];
        const Rgb c{e.peRed, e.peGreen, e.peBlue};
        int index = -1;
        if (e.peFlags & PC_EXPLICIT) {
            index = e.peRed;  // the low byte of the entry's index word
        } else {
            if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) index = exact_in_use(system, c);
            if (index < 0) {
                index = first_free(system);
                if (index >= 0) {
                    system.color[static_cast<std::size_t>(index)] = c;
                    system.in_use[static_cast<std::size_t>(index)] = true;
                    ++placed;
                }
            }
            if (index < 0) index = nearest_in_use(system, c);
        }
        palette.system_index[i] = static_cast<std::uint8_t>(index);
    }
    palette.realized = true;
    return placed;
}

}  // namespace

void forget_foreground_palette() { foreground = HGDIOBJ(); }

}  // namespace win16::gdi

using namespace win16::gdi;

namespace {

// What was asked, before it is checked: a test sees the call even when it fails.
void record(PaletteCallKind kind, HDC dc_handle, HGDIOBJ palette, bool background) {
    const Dc* dc = find_dc(dc_handle);
    record_palette_call(PaletteCall{kind, dc_handle, dc ? dc->hwnd : HWND(), HPALETTE(palette), background});
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* logical) {
    if (!logical || logical->palVersion != 0x300) return HPALETTE();
    const WORD count = logical->palNumEntries;
    if (count == 0 || count > 256) return HPALETTE();
    Palette palette;
    // palPalEntry is declared with one element; the caller's block holds `count`.
    const PALETTEENTRY* entries = logical->palPalEntry;
    palette.entries.assign(entries, entries + count);
    return HPALETTE(add_object({palette}));
}

HPALETTE SelectPalette(HDC dc_handle, HPALETTE palette_handle, BOOL background) {
    record(PaletteCallKind::Select, dc_handle, palette_handle, background != FALSE);
    Dc* dc = find_dc(dc_handle);
    GdiObject* object = find_object(palette_handle);
    if (!dc || !object || !std::holds_alternative<Palette>(object->data)) return HPALETTE();
    const HGDIOBJ previous = dc->palette;
    if (GdiObject* old = find_object(previous); old && old->selections > 0) --old->selections;
    ++object->selections;
    dc->palette = palette_handle;
    dc->palette_background = background != FALSE;
    return HPALETTE(previous);
}

UINT RealizePalette(HDC dc_handle) {
    const Dc* dc = find_dc(dc_handle);
    if (dc) record(PaletteCallKind::Realize, dc_handle, dc->palette, dc->palette_background);
    if (!dc || !win16::gdi::driver::is_palette_device()) return 0;
    const HGDIOBJ handle = dc->palette;
    GdiObject* object = find_object(handle);
    Palette* palette = object ? std::get_if<Palette>(&object->data) : nullptr;
    // The default palette is the static colours, which are always in place.
    if (!palette || object->stock) return 0;
    if (dc->palette_background) return palette->realized ? 0 : realize(*palette);
    if (foreground == handle && palette->realized) return 0;
    win16::gdi::driver::release_free_entries();
    foreground = handle;
    return realize(*palette);
}

BOOL UnrealizeObject(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    if (!object) return FALSE;
    if (Palette* palette = std::get_if<Palette>(&object->data)) {
        record(PaletteCallKind::Unrealize, HDC(), handle, false);
        if (!object->stock) palette->realized = false;
        return TRUE;
    }
    // A solid brush has no origin to reset.
    return std::holds_alternative<Brush>(object->data) ? TRUE : FALSE;
}
