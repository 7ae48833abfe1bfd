#include "gdi/changes.h"

#include <cstdint>

namespace win16::gdi {

namespace {

using Area = std::int64_t;

Area area(const IRect& r) { return r.empty() ? 0 : Area{r.width()} * Area{r.height()}; }

bool contains(const IRect& outer, const IRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

IRect bounding(const IRect& a, const IRect& b) {
    return IRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// Pixels the joined rectangle covers that neither of the two did.
Area waste(const IRect& a, const IRect& b) {
    return area(bounding(a, b)) - (area(a) + area(b) - area(intersect(a, b)));
}

// Joining costs little when the two make (nearly) one rectangle: side by side along an
// edge, or overlapping mostly. A quarter of what they cover is the slack allowed, so a
// rectangle's frame and inside join up while blocks lying diagonally stay apart.
bool worth_joining(const IRect& a, const IRect& b) {
    if (a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top) return false;
    const Area covered = area(a) + area(b) - area(intersect(a, b));
    return waste(a, b) * 4 <= covered;
}

}  // namespace

void ChangeList::add(const IRect& added, const IRect& bounds) {
    if (whole_ || added.empty()) return;
    for (const IRect& r : rects_) {
        if (contains(r, added)) return;
    }
    IRect next = added;
    // Each pass joins one rectangle into `next`, which may then reach others.
    for (bool joined = true; joined;) {
        joined = false;
        std::erase_if(rects_, [&](const IRect& r) { return contains(next, r); });
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (!worth_joining(*it, next)) continue;
            next = bounding(*it, next);
            rects_.erase(it);
            joined = true;
            break;
        }
        if (!joined && rects_.size() >= kMaxRects) {
            // Full: join the rectangle that grows least by it.
            auto cheapest = rects_.begin();
            for (auto it = rects_.begin(); it != rects_.end(); ++it) {
                if (waste(*it, next) < waste(*cheapest, next)) cheapest = it;
            }
            next = bounding(*cheapest, next);
            rects_.erase(cheapest);
            joined = true;
        }
    }
    if (contains(next, bounds)) return mark_whole();
    rects_.push_back(next);
}

}  // namespace win16::gdi
