/*
 * Opens a font at one pixel size through FreeType and uses it to measure, draw and wrap
 * single-byte text. Measuring and drawing step through the characters in the same way, so centring
 * and wrapping agree with what is drawn. Each character is rendered into the one glyph slot of the
 * face, so a glyph must be used before the next is loaded. Pixels reach the canvas through
 * Canvas::blend as a colour with a coverage.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace artwork {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face belongs to the library and has to go first. The null checks let a font that was
    // only partly opened be cleaned up, so open can simply return on failure.
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    // Byte values are code points: the character set's upper half is Latin-1.
    bool load(unsigned char c) const { return FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0; }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Font::~Font() = default;

std::unique_ptr<Font> Font::open(const std::string& path, int pixel_size, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        *error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        *error = "cannot load font '" + path + "'";
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        *error = "font '" + path + "' has no size " + std::to_string(pixel_size);
        return nullptr;
    }
    // The constructor is private, which make_unique could not reach.
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

// FreeType gives these metrics in 64ths of a pixel, and the shift turns them into whole pixels.
int Font::line_height() const { return static_cast<int>(impl_->face->size->metrics.height >> 6); }
int Font::ascent() const { return static_cast<int>(impl_->face->size->metrics.ascender >> 6); }

int Font::measure(const std::string& text) const {
    long width = 0;
    for (const char c : text) {
        // A character that fails to load adds no width, just as draw skips it. The sum is kept in
        // 64ths to the end: three advances of 352 make 1056, or 16 pixels, where rounding each
        // first would give 15.
        if (impl_->load(static_cast<unsigned char>(c))) width += impl_->face->glyph->advance.x;
    }
    return static_cast<int>(width >> 6);
}

void Font::draw(Canvas& canvas, int x, int y, const std::string& text, Color color) const {
    long pen = static_cast<long>(x) << 6;
    const int baseline = y + ascent();
    for (const char c : text) {
        if (!impl_->load(static_cast<unsigned char>(c))) continue;
        const FT_GlyphSlot glyph = impl_->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
        // subtraction.
        const int top = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // The step between rows is the pitch, which may be larger than the width. Each
                // byte is a coverage from 0 to 255.
                const int coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                canvas.blend(left + static_cast<int>(col), top + static_cast<int>(row), color, coverage);
            }
        }
        pen += glyph->advance.x;
    }
}

void Font::draw_centered(Canvas& canvas, int center_x, int y, const std::string& text, Color color) const {
    draw(canvas, center_x - measure(text) / 2, y, text, color);
}

std::vector<std::string> Font::wrap(const std::string& text, int width) const {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        // At the last word find returns npos, and min turns that into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        // Two blanks after a sentence are kept inside a line, as the text was typed.
        const std::string gap = line.empty() ? "" : std::string(start - at, ' ');
        // An empty line takes its word unmeasured, so a word wider than the limit still gets a
        // line and the loop moves on. At a break the gap is dropped, so a new line starts with its
        // word.
        if (!line.empty() && measure(line + gap + word) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line += gap + word;
        }
        at = end;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace artwork
