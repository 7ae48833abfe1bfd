/*
 * Works out the bar's rectangles afresh from the pane, the position and the range, and keeps no
 * state between calls. Painting, hit-testing and dragging all use that one geometry. Position to
 * thumb and thumb to position are inverse mappings over the same travel, the track less the thumb,
 * so a change to one needs the same change in the other.
 */
#include "user/help/help_scroll.h"

#include <algorithm>

#include "user/controls/control_common.h"
#include "user/controls/scroll_paint.h"

namespace win16::help {

namespace {

std::int16_t to16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

ScrollBar scroll_bar_in(const RECT& pane, int position, int range) {
    const int left = pane.right - controls::kScrollWidth;
    // In a very low pane the arrows shrink to half its height each, so they never overlap.
    const int arrow = std::min<int>(controls::kScrollWidth, (pane.bottom - pane.top) / 2);
    ScrollBar bar;
    bar.up = RECT{to16(left), pane.top, pane.right, to16(pane.top + arrow)};
    bar.down = RECT{to16(left), to16(pane.bottom - arrow), pane.right, pane.bottom};
    bar.track = RECT{to16(left), bar.up.bottom, pane.right, bar.down.top};
    const int track_h = std::max(0, bar.track.bottom - bar.track.top);
    const int thumb_h = std::min(track_h, controls::kScrollWidth);
    // With 200 pixels of travel and a range of 50, position 10 puts the thumb 40 pixels down the
    // track.
    const int y = range > 0 ? bar.track.top + (track_h - thumb_h) * std::clamp(position, 0, range) / range
                            : bar.track.top;
    bar.thumb = RECT{to16(left), to16(y), pane.right, to16(y + thumb_h)};
    return bar;
}

RECT bar_rect(const ScrollBar& bar) { return RECT{bar.up.left, bar.up.top, bar.down.right, bar.down.bottom}; }

ScrollPart part_at(const ScrollBar& bar, POINT p) {
    if (controls::inside(bar.up, p)) return ScrollPart::LineUp;
    if (controls::inside(bar.down, p)) return ScrollPart::LineDown;
    // Tested before the track, which contains the thumb.
    if (controls::inside(bar.thumb, p)) return ScrollPart::Thumb;
    if (controls::inside(bar.track, p)) return p.y < bar.thumb.top ? ScrollPart::PageUp : ScrollPart::PageDown;
    return ScrollPart::None;
}

int position_at(const ScrollBar& bar, int thumb_top, int range) {
    const int span = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
    if (span <= 0 || range <= 0) return 0;
    const int y = std::clamp(thumb_top - bar.track.top, 0, span);
    // Adding half the span rounds to the nearest position: 33 of 100 pixels over a range of 250 is
    // 82.5 and gives 83.
    return (y * range + span / 2) / span;
}

void paint_scroll_bar(HDC dc, const ScrollBar& bar, ScrollPart pressed) {
    controls::paint_arrow(dc, bar.up, true, pressed == ScrollPart::LineUp, true);
    controls::paint_arrow(dc, bar.down, false, pressed == ScrollPart::LineDown, true);
    controls::paint_track(dc, bar.track);
    controls::paint_thumb(dc, bar.thumb);
}

}  // namespace win16::help
