#include "gdi/color.h"

#include "gdi/dc.h"
#include "gdi/objects.h"

namespace win16::gdi {

namespace {

bool is_default(const Palette& palette) { return &palette == find<Palette>(stock_object(DEFAULT_PALETTE)); }

std::uint8_t entry_system_index(const Palette& palette, std::size_t i) {
    if (palette.realized && i < palette.system_index.size()) return palette.system_index[i];
    const PALETTEENTRY& e = palette.entries[i];
    return driver::nearest_static(Rgb{e.peRed, e.peGreen, e.peBlue});
}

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

std::uint32_t mono_value(Rgb c) { return (c.r + c.g + c.b) >= 384 ? 1u : 0u; }

}  // namespace

std::uint32_t device_value(const Dc* dc, PixelFormat format, COLORREF color) {
    const Palette* palette = dc ? &selected_palette(*dc) : find<Palette>(stock_object(DEFAULT_PALETTE));
    const DWORD kind = color & 0xFF000000;
    Rgb rgb = rgb_of(color);
    if (kind == kPaletteIndexFlag) {
        const std::size_t i = color & 0xFFFF;
        if (i >= palette->entries.size()) return 0;
        if (format == PixelFormat::Index8) return entry_system_index(*palette, i);
        const PALETTEENTRY& e = palette->entries[i];
        rgb = Rgb{e.peRed, e.peGreen, e.peBlue};
    }
    switch (format) {
        case PixelFormat::Mono: return mono_value(rgb);
        case PixelFormat::Index4: return driver::nearest_vga(rgb);
        case PixelFormat::Index8:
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

ColorMatcher::ColorMatcher(PixelFormat format, const Palette* palette) : format_(format), palette_(palette) {
    if (format_ == PixelFormat::Index4 || format_ == PixelFormat::Index8) cache_.assign(1u << 15, 0xFFFF);
}

std::uint32_t ColorMatcher::value(Rgb c) {
    if (format_ == PixelFormat::Xrgb32) return xrgb_of(c);
    if (format_ == PixelFormat::Mono) return mono_value(c);
    const unsigned r5 = c.r >> 3;
    const unsigned g5 = c.g >> 3;
    const unsigned b5 = c.b >> 3;
    std::uint16_t& known = cache_[r5 << 10 | g5 << 5 | b5];
    if (known == 0xFFFF) {
        // Every colour of a bucket gets the answer for the bucket's own colour, so the
        // result does not depend on which pixel came first.
        const auto expand = [](unsigned v5) { return static_cast<std::uint8_t>(v5 << 3 | v5 >> 2); };
        known = static_cast<std::uint16_t>(exact(Rgb{expand(r5), expand(g5), expand(b5)}));
    }
    return known;
}

std::uint32_t ColorMatcher::exact(Rgb c) const {
    if (format_ == PixelFormat::Xrgb32) return xrgb_of(c);
    if (format_ == PixelFormat::Mono) return mono_value(c);
    if (format_ == PixelFormat::Index4) return driver::nearest_vga(c);
    if (!palette_) return driver::nearest_static(c);
    return nearest_in_palette(*palette_, c);
}

}  // namespace win16::gdi
