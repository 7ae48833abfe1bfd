/*
 * Translates between COLORREF colours and the pixel values of each format, in both directions.
 * device_value and color_of_value handle one colour at a time, while ColorMatcher offers an exact
 * match or a table indexed by 15-bit colour for bulk work. The tables are cached, in function
 * statics for the VGA and static colours and in the Palette itself for the others, and a cached
 * table is replaced when the colours or indexes it was built from differ.
 */
#include "gdi/color.h"

#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"

namespace win16::gdi {

namespace {

// Compares addresses, so another palette with the same entries does not count as the default.
bool is_default(const Palette& palette) { return &palette == find<Palette>(stock_object(DEFAULT_PALETTE)); }

// A realized palette has a system index recorded per entry; without one, the entry falls back to
// the static colour nearest to it. `i` must be below entries.size().
std::uint8_t entry_system_index(const Palette& palette, std::size_t i) {
    if (palette.realized && i < palette.system_index.size()) return palette.system_index[i];
    const PALETTEENTRY& e = palette.entries[i];
    return driver::nearest_static(Rgb{e.peRed, e.peGreen, e.peBlue});
}

// The search picks a palette entry, but the result is that entry's system index. On a tie the
// lowest entry wins, and an exact match ends the loop.
std::uint8_t nearest_in_palette(const Palette& palette, Rgb c) {
    if (palette.entries.empty() || is_default(palette)) return driver::nearest_static(c);
    std::size_t best = 0;
    int best_distance = 1 << 30;
    for (std::size_t i = 0; i < palette.entries.size() && best_distance != 0; ++i) {
        const PALETTEENTRY& e = palette.entries[i];
        const int d = color_distance(c, Rgb{e.peRed, e.peGreen, e.peBlue});
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return entry_system_index(palette, best);
}

// The threshold is three times 128, with the guns unweighted: grey 128 sums to 384 and gives 1,
// grey 127 sums to 381 and gives 0, and so does pure red at 255.
std::uint32_t mono_value(Rgb c) { return (c.r + c.g + c.b) >= 384 ? 1u : 0u; }

// Each 15-bit colour's nearest of `colors` (its index among them).
std::shared_ptr<InverseTable> nearest_table(const Rgb* colors, std::size_t count) {
    auto table = std::make_shared<InverseTable>();
    pixel_kernels().nearest_colors(colors, static_cast<int>(count), table->bytes.data());
    return table;
}

// The VGA colour table changes with SETCOLORTABLE; the table is made again when it has.
std::shared_ptr<const InverseTable> vga_inverse_table() {
    static std::array<Rgb, driver::kVgaColors> made_for{};
    static std::shared_ptr<const InverseTable> table;
    const auto& colors = driver::vga_color_table();
    // `made_for` starts out all black, so the null test is what guarantees a table on the first
    // call.
    if (!table || colors != made_for) {
        table = nearest_table(colors.data(), colors.size());
        made_for = colors;
    }
    return table;
}

// The static colours never change: their table is made once, as system indexes.
std::shared_ptr<const InverseTable> static_inverse_table() {
    static const std::shared_ptr<const InverseTable> table = [] {
        const auto& colors = driver::static_colors();
        std::shared_ptr<InverseTable> nearest = nearest_table(colors.data(), colors.size());
        for (std::size_t i = 0; i < kInverseColors; ++i) {
            const int best = nearest->bytes[i];
            // Static colours sit at both ends of the system palette. With 256 slots and 20 static
            // colours, 9 stays 9, 10 becomes 246 and 19 becomes 255.
            nearest->bytes[i] = static_cast<std::uint8_t>(
                best < 10 ? best : driver::kSystemPaletteSize - driver::kStaticColors + best);
        }
        return nearest;
    }();
    return table;
}

// A palette's entries never change once it is made, so its nearest entries are found once;
// the values they stand for depend on how it was last realised, and are kept for that.
std::shared_ptr<const InverseTable> palette_inverse_table(const Palette& palette) {
    if (!palette.nearest_entries) {
        std::vector<Rgb> colors;
        colors.reserve(palette.entries.size());
        for (const PALETTEENTRY& e : palette.entries) colors.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
        palette.nearest_entries = nearest_table(colors.data(), colors.size());
    }
    std::vector<std::uint8_t> values(palette.entries.size());
    // Worked out on every call and compared below, so a new realization is noticed without anyone
    // having to invalidate the cache.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = entry_system_index(palette, i);
    if (!palette.inverse_values || values != palette.inverse_values_for) {
        auto table = std::make_shared<InverseTable>();
        // Two steps in one: if a colour is nearest to entry 3 and entry 3 has system index 40, its
        // byte is 40.
        for (std::size_t i = 0; i < kInverseColors; ++i) table->bytes[i] = values[palette.nearest_entries->bytes[i]];
        // A fresh table replaces the old one instead of overwriting it, so a caller still holding
        // the earlier pointer sees its bytes unchanged.
        palette.inverse_values = std::move(table);
        palette.inverse_values_for = std::move(values);
    }
    return palette.inverse_values;
}

}  // namespace

std::uint32_t device_value(const Dc* dc, PixelFormat format, COLORREF color) {
    const Palette* palette = dc ? &selected_palette(*dc) : find<Palette>(stock_object(DEFAULT_PALETTE));
    // The high byte tells how the colour is given: as a palette index, as RGB to be matched in the
    // palette, or as plain RGB.
    const DWORD kind = color & 0xFF000000;
    Rgb rgb = rgb_of(color);
    if (kind == kPaletteIndexFlag) {
        const std::size_t i = color & 0xFFFF;
        if (i >= palette->entries.size()) return 0;
        // No colour search here: the entry leads straight to its own index. The other formats go
        // on with the entry's RGB.
        if (format == PixelFormat::Index8) return entry_system_index(*palette, i);
        const PALETTEENTRY& e = palette->entries[i];
        rgb = Rgb{e.peRed, e.peGreen, e.peBlue};
    }
    switch (format) {
        case PixelFormat::Mono: return mono_value(rgb);
        case PixelFormat::Index4: return driver::nearest_vga(rgb);
        case PixelFormat::Index8:
            // Plain RGB is matched to the static colours alone, even when the DC has a palette of
            // its own selected.
            return kind == kPaletteRgbFlag ? nearest_in_palette(*palette, rgb) : driver::nearest_static(rgb);
        case PixelFormat::Xrgb32: return xrgb_of(rgb);
    }
    return 0;
}

Rgb color_of_value(PixelFormat format, std::uint32_t value) {
    switch (format) {
        case PixelFormat::Mono: return value ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        case PixelFormat::Index4:
        case PixelFormat::Index8: return driver::index_color(value);
        case PixelFormat::Xrgb32: return rgb_of_xrgb(value);
    }
    return Rgb{};
}

// The palette is not owned and must outlive the matcher; null means matching to the static
// colours.
ColorMatcher::ColorMatcher(PixelFormat format, const Palette* palette) : format_(format), palette_(palette) {}

std::uint32_t ColorMatcher::exact(Rgb c) const {
    if (format_ == PixelFormat::Xrgb32) return xrgb_of(c);
    if (format_ == PixelFormat::Mono) return mono_value(c);
    if (format_ == PixelFormat::Index4) return driver::nearest_vga(c);
    if (!palette_) return driver::nearest_static(c);
    return nearest_in_palette(*palette_, c);
}

std::shared_ptr<const InverseTable> ColorMatcher::inverse_table() const {
    if (format_ == PixelFormat::Index4) return vga_inverse_table();
    if (format_ != PixelFormat::Index8) return nullptr;
    // The same cases as in nearest_in_palette, so the table and exact() draw on the same colours;
    // an empty palette must not go further, as it has no values to look up.
    if (!palette_ || palette_->entries.empty() || is_default(*palette_)) return static_inverse_table();
    return palette_inverse_table(*palette_);
}

}  // namespace win16::gdi
