// The parts of a surface drawn since a host last took them: a short list of rectangles,
// or the whole surface.
#pragma once

#include <cstddef>
#include <vector>

#include "gdi/pixels.h"

namespace win16::gdi {

class ChangeList {
public:
    // Enough for a dissolve's blocks or a blind's strips of one frame; past it, rectangles
    // are joined, so a host that never takes them keeps a bounded list.
    static constexpr std::size_t kMaxRects = 256;

    // `r` must lie inside `bounds`, the surface's own rectangle.
    void add(const IRect& r, const IRect& bounds);
    void mark_whole() {
        whole_ = true;
        rects_.clear();
    }
    void clear() {
        whole_ = false;
        rects_.clear();
    }
    bool whole() const { return whole_; }
    bool empty() const { return !whole_ && rects_.empty(); }
    // May overlap one another where joining them would cover much that did not change.
    const std::vector<IRect>& rects() const { return rects_; }

private:
    bool whole_ = false;
    std::vector<IRect> rects_;
};

}  // namespace win16::gdi
