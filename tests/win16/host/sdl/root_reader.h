// Reads the root window's pixels back from the X server, as a screenshot does. Kept apart
// from the tests: Xlib's macros clash with the names of GoogleTest and of Windows.
#pragma once

#include <cstdint>
#include <vector>

namespace win16::sdl::testing {

class RootReader {
public:
    RootReader();  // on $DISPLAY
    ~RootReader();
    RootReader(const RootReader&) = delete;
    RootReader& operator=(const RootReader&) = delete;

    bool ok() const { return display_ != nullptr; }
    // XRGB8888 pixels (the top byte 0) of a rectangle of the screen, row by row; empty when
    // the server refused.
    std::vector<std::uint32_t> read(int x, int y, int width, int height);
    // The pixmap a root window property (_XROOTPMAP_ID, ESETROOT_PMAP_ID) names, or 0.
    unsigned long root_pixmap(const char* property);
    // Whether the server still holds a pixmap of that id.
    bool pixmap_exists(unsigned long pixmap);

private:
    void* display_ = nullptr;
};

}  // namespace win16::sdl::testing
