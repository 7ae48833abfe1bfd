#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include "win16/display.h"

namespace win16::gdi {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// At 12 pixels to the em the font's ascent and descent fit a 16-pixel cell with a pixel of
// leading above. Drawn fifteen sixteenths as wide, its letters take the room the dialogs' texts
// were laid out for (a system font whose lower-case letters are about 7 pixels wide).
constexpr int kPixelsPerEm = 12;
constexpr FT_Fixed kWidthScale = 0x10000 * 15 / 16;

// Windows-1252's characters 0x80-0x9F; 0 where the code page has none.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t unicode_of(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
    return c;
}

// Without the font file every printable character is an 8 × 10 box, so layout still works.
Glyph box_glyph(unsigned char c) {
    Glyph g;
    g.advance = SystemFont::kAverageWidth;
    if (c <= ' ') return g;
    g.left = 1;
    g.top = 3;
    g.width = 6;
    g.height = 10;
    g.ink.assign(60, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (x == 0 || x == 5 || y == 0 || y == 9) g.ink[static_cast<std::size_t>(y * 6 + x)] = 1;
        }
    }
    return g;
}

Glyph render(FT_Face face, unsigned char c) {
    const char32_t code = unicode_of(c);
    if (c < ' ' || code == 0) return Glyph{};
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return Glyph{};
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = slot->bitmap_left;
    g.top = SystemFont::kAscent - slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.ink.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < g.width; ++x) {
            g.ink[static_cast<std::size_t>(y * g.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return g;
}

}  // namespace

SystemFont::SystemFont() {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const bool loaded = FT_Init_FreeType(&library) == 0 && FT_New_Face(library, kFontFile, 0, &face) == 0 &&
                        FT_Set_Pixel_Sizes(face, 0, kPixelsPerEm) == 0;
    if (loaded) {
        FT_Matrix condensed{kWidthScale, 0, 0, 0x10000};
        FT_Set_Transform(face, &condensed, nullptr);
    }
    if (!loaded) std::fprintf(stderr, "win16 gdi: cannot load %s; text shows as boxes\n", kFontFile);
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        glyphs_[ch] = loaded ? render(face, ch) : box_glyph(ch);
    }
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

int SystemFont::width(const char* text, int count) const {
    int total = 0;
    for (int i = 0; i < count; ++i) total += glyphs_[static_cast<unsigned char>(text[i])].advance;
    return total;
}

const SystemFont& system_font() {
    static const SystemFont font;
    return font;
}

FontMetrics system_font_metrics() {
    return FontMetrics{SystemFont::kAverageWidth, SystemFont::kHeight, SystemFont::kAscent};
}

}  // namespace win16::gdi
