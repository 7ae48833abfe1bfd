// Lays a help topic out in lines: words wrapped to the window's width, links kept apart so
// that a click or the keyboard can follow them.
#pragma once

#include <vector>

#include "help_format/help_file.h"
#include "win16/gdi.h"

namespace win16::help {

struct PlacedText {
    int x = 0;
    int y = 0;
    std::string text;
    int link = -1;  // index into Layout::links, or -1 for plain text
};

struct PlacedLink {
    std::uint16_t target = 0;
    std::vector<RECT> boxes;  // one per line the link runs over
};

struct Layout {
    std::vector<PlacedText> pieces;
    std::vector<PlacedLink> links;
    int height = 0;
};

// `dc` measures the text; the topic is laid out `width` pixels wide from (0, 0).
Layout lay_out(HDC dc, const Topic& topic, int width);

}  // namespace win16::help
