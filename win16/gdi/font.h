// The system font: DejaVu Sans Bold rendered once per character by FreeType in monochrome,
// in cells 16 pixels high whose average character is 8 pixels wide.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace win16::gdi {

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the cell's top to the first row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;  // one byte a pixel, 1 where the glyph is drawn
};

class SystemFont {
public:
    static constexpr int kHeight = 16;
    static constexpr int kAscent = 13;  // the baseline lies this far below the cell's top
    static constexpr int kAverageWidth = 8;

    SystemFont();
    const Glyph& glyph(unsigned char c) const { return glyphs_[c]; }
    int width(const char* text, int count) const;

private:
    std::array<Glyph, 256> glyphs_{};
};

const SystemFont& system_font();

}  // namespace win16::gdi
