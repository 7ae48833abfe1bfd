// Boxes: a rectangle centred on the area whose edges move in step along both axes, so that
// it reaches the centre (or the edges) on both at once. Closing in, the picture fills the
// frame outside the shrinking box; opening out, it fills the growing box.
#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

class BoxEffect final : public Effect {
public:
    BoxEffect(Area area, Box motion, int step) : area_(area), motion_(motion) {
        // At least kLeastSteps moves, so that a coarse grain still moves the box.
        const int longer_half = std::max(half(area.width), half(area.height));
        const int s = std::clamp(step, 1, std::max(1, longer_half / kLeastSteps));
        steps_ = static_cast<std::uint32_t>(std::max(1, (longer_half + s - 1) / s));
    }

    std::uint32_t steps() const override { return steps_; }

    void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const override {
        if (to <= from) return;
        if (motion_ == Box::ClosingIn) {
            ring(inner(from), inner(to), sink);
        } else {
            ring(inner(steps_ - to), inner(steps_ - from), sink);
        }
    }

private:
    static int half(int length) { return (length + 1) / 2; }

    // How far each edge has moved in from its side at progress t: the whole half at the end.
    int inset(int length, std::uint32_t t) const {
        const std::uint64_t h = static_cast<std::uint64_t>(half(length));
        return static_cast<int>((h * t + steps_ - 1) / steps_);
    }

    // The box at progress t; empty once the edges have met.
    Piece inner(std::uint32_t t) const {
        const int ix = inset(area_.width, t);
        const int iy = inset(area_.height, t);
        return Piece{ix, iy, area_.width - ix, area_.height - iy};
    }

    // What lies inside `outer` but not inside `hole`, which lies within it: at most four bands.
    static void ring(const Piece& outer, const Piece& hole, PieceSink& sink) {
        if (outer.empty()) return;
        if (hole.empty()) {
            sink.add(outer);
            return;
        }
        const Piece bands[] = {
            {outer.left, outer.top, outer.right, hole.top},
            {outer.left, hole.bottom, outer.right, outer.bottom},
            {outer.left, hole.top, hole.left, hole.bottom},
            {hole.right, hole.top, outer.right, hole.bottom},
        };
        for (const Piece& band : bands) {
            if (!band.empty()) sink.add(band);
        }
    }

    Area area_;
    Box motion_;
    std::uint32_t steps_ = 1;
};

}  // namespace

std::unique_ptr<Effect> make_box(Area area, Box motion, int step) {
    return std::make_unique<BoxEffect>(area, motion, step);
}

}  // namespace dravelt
