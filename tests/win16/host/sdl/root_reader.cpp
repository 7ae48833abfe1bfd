#include "root_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win16::sdl::testing {

RootReader::RootReader() : display_(XOpenDisplay(nullptr)) {}

RootReader::~RootReader() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<std::uint32_t> RootReader::read(int x, int y, int width, int height) {
    std::vector<std::uint32_t> out;
    auto* display = static_cast<Display*>(display_);
    if (!display || width <= 0 || height <= 0) return out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return out;
}

}  // namespace win16::sdl::testing
