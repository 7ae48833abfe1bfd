// The help window's vertical scroll bar: where its parts lie along the right edge of the
// text, which part a point is on, and how it is drawn.
#pragma once

#include "win16/gdi.h"

namespace win16::help {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
    RECT up, down, track, thumb;
};

// The bar filling the right edge of `pane` (the text and the bar together), its thumb
// standing for `position` of 0..`range`.
ScrollBar scroll_bar_in(const RECT& pane, int position, int range);
RECT bar_rect(const ScrollBar& bar);
ScrollPart part_at(const ScrollBar& bar, POINT p);
// The position a thumb whose top is dragged to `thumb_top` stands for.
int position_at(const ScrollBar& bar, int thumb_top, int range);
void paint_scroll_bar(HDC dc, const ScrollBar& bar, ScrollPart pressed);

}  // namespace win16::help
