// The display chosen at start, and GDI's accounting, for hosts and tests.
#pragma once

#include <cstddef>

namespace win16::display {

enum class Depth { Colors16 = 4, Colors256 = 8, TrueColor = 24 };

struct Mode {
    int width = 1024;
    int height = 768;
    Depth depth = Depth::TrueColor;
};

// Sets the screen's size and colour depth; call before any window or DC exists.
void configure(const Mode& mode);
const Mode& mode();

}  // namespace win16::display

namespace win16::gdi {

struct ObjectCounts {
    std::size_t dc = 0;
    std::size_t bitmap = 0;
    std::size_t palette = 0;
    std::size_t brush = 0;
    std::size_t pen = 0;
    std::size_t font = 0;
};
// Live objects the program made; stock objects are not counted.
ObjectCounts live_objects();

}  // namespace win16::gdi
