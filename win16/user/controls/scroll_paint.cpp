/*
 * Draws the pieces of a scroll bar into rectangles the caller has laid out: arrow buttons, track
 * and thumb. Buttons and thumb share raised_box for their bevel. Nothing is remembered between
 * calls, and the thumb has to be painted after the track it lies on.
 */
#include "user/controls/scroll_paint.h"

#include "user/controls/control_common.h"

namespace win16::controls {

namespace {

void raised_box(HDC dc, const RECT& box, bool pressed) {
    fill(dc, box, color(COLOR_BTNFACE));
    frame(dc, box, color(COLOR_WINDOWFRAME));
    const RECT inner{static_cast<std::int16_t>(box.left + 1), static_cast<std::int16_t>(box.top + 1),
                     static_cast<std::int16_t>(box.right - 1), static_cast<std::int16_t>(box.bottom - 1)};
    // A pressed box has shadow only along its top and left edges, which makes it look sunken.
    if (pressed) {
        hline(dc, inner.left, inner.right, inner.top, color(COLOR_BTNSHADOW));
        vline(dc, inner.left, inner.top, inner.bottom, color(COLOR_BTNSHADOW));
        return;
    }
    // The highlight lines stop one pixel short, leaving the far corners to the shadow lines drawn
    // next.
    hline(dc, inner.left, inner.right - 1, inner.top, color(COLOR_BTNHIGHLIGHT));
    vline(dc, inner.left, inner.top, inner.bottom - 1, color(COLOR_BTNHIGHLIGHT));
    hline(dc, inner.left, inner.right, inner.bottom - 1, color(COLOR_BTNSHADOW));
    vline(dc, inner.right - 1, inner.top, inner.bottom, color(COLOR_BTNSHADOW));
}

}  // namespace

void paint_arrow(HDC dc, const RECT& box, bool up, bool pressed, bool enabled) {
    raised_box(dc, box, pressed);
    // A solid triangle, four rows high, centred in the box.
    const int cx = (box.left + box.right) / 2 + (pressed ? 1 : 0);
    // Small boxes get fewer rows: a height of 16 gives the full 4, a height of 8 gives (8 - 4) / 2
    // = 2, and there is at least one.
    const int rows = std::min(4, std::max(1, (box.bottom - box.top - 4) / 2));
    // A pressed arrow moves one pixel right and down with the button.
    const int cy = (box.top + box.bottom) / 2 - rows / 2 + (pressed ? 1 : 0);
    const COLORREF ink = enabled ? color(COLOR_BTNTEXT) : color(COLOR_BTNSHADOW);
    for (int i = 0; i < rows; ++i) {
        // Row 0 is the tip and each further row is wider by a pixel on both sides. For an up arrow
        // the rows run downwards from cy; for a down arrow they run upwards from the lowest row.
        const int y = up ? cy + i : cy + rows - 1 - i;
        hline(dc, cx - i, cx + i + 1, y, ink);
    }
}

void paint_track(HDC dc, const RECT& track) {
    fill(dc, track, color(COLOR_SCROLLBAR));
    vline(dc, track.left, track.top, track.bottom, color(COLOR_WINDOWFRAME));
    vline(dc, track.right - 1, track.top, track.bottom, color(COLOR_WINDOWFRAME));
}

void paint_thumb(HDC dc, const RECT& thumb) { raised_box(dc, thumb, false); }

}  // namespace win16::controls
