// Text through FreeType onto a canvas: measuring, drawing and wrapping lines of the
// single-byte Windows character set (whose upper half is Latin-1).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

class Font {
public:
    // nullopt and a message when the font file cannot be loaded.
    static std::unique_ptr<Font> open(const std::string& path, int pixel_size, std::string* error);
    ~Font();

    int line_height() const;
    int ascent() const;
    int measure(const std::string& text) const;
    // Draws with the top of the line at y.
    void draw(Canvas& canvas, int x, int y, const std::string& text, Color color) const;
    void draw_centered(Canvas& canvas, int center_x, int y, const std::string& text, Color color) const;
    // Breaks at blanks so that no line is wider than `width` (a longer word stands alone).
    std::vector<std::string> wrap(const std::string& text, int width) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace artwork
