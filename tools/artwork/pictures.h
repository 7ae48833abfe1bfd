// The program's pictures: its icon, the loading picture and the 16-colour warning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

struct FontFiles {
    std::string regular;
    std::string bold;
    std::string condensed;
};

// The motif of the program: a landscape photograph in a wooden frame, filling the rectangle.
void draw_framed_landscape(Canvas& canvas, int x, int y, int w, int h);

struct IconPicture {
    Canvas canvas{32, 32, kBlack};
    std::vector<bool> transparent = std::vector<bool>(32 * 32, false);
};
IconPicture make_icon();

// nullopt and a message when a font cannot be loaded or the texts do not fit.
std::optional<Canvas> make_loading_picture(const FontFiles& fonts, std::string* error);
std::optional<Canvas> make_warning_picture(const FontFiles& fonts, std::string* error);

}  // namespace artwork
