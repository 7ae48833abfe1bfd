// What the desktop's window manager does with our windows, and what we do where none runs:
// the hints a manager reads from a window before it maps it, whether a manager runs now,
// and the outline a move shows over every window on the display.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace win16::sdl {

// The hints a window carries from its creation on, so that a manager that starts later
// reads them too: no frame or title bar of its own (ours draws them), and the program's
// icon (`icon_argb` is width, height, then its pixels as 0xAARRGGBB; empty for none).
void set_window_hints(_XDisplay* display, unsigned long window, const std::vector<unsigned long>& icon_argb);

// True while a window manager runs on the display: the root names a check window that
// names itself. Asked at each move, since one may start or stop at any time.
bool window_manager_running(_XDisplay* display);

// A rectangle's outline in the root window's coordinates, drawn in a grey of alternate
// black and white pixels above every other window (as Windows drew it on the screen).
class DragOutline {
public:
    explicit DragOutline(_XDisplay* display) : display_(display) {}
    ~DragOutline();
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    void show(int left, int top, int right, int bottom);
    void hide();

private:
    _XDisplay* display_;
    std::vector<unsigned long> bars_;  // the four sides, made at the first show
    bool shown_ = false;
    int at_[4] = {0, 0, 0, 0};
};

}  // namespace win16::sdl
