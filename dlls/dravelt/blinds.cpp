// Blinds: the area is cut into slats across one direction, and every slat fills at once,
// one line at a time.
#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

class Blinds final : public Effect {
public:
    // Slats of at least kLeastSteps lines, so that a fine grain still shows them fill.
    Blinds(Area area, Slats slats, int slat)
        : area_(area), slats_(slats), slat_(std::clamp(slat, std::min(kLeastSteps, depth()), depth())) {}

    std::uint32_t steps() const override { return static_cast<std::uint32_t>(slat_); }

    // One piece a slat: the lines from..to of each.
    void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const override {
        if (to <= from) return;
        const int first = static_cast<int>(from);
        const int last = static_cast<int>(to);
        for (int start = 0; start < depth(); start += slat_) {
            const Piece lines = slats_ == Slats::Horizontal ? Piece{0, start + first, area_.width, start + last}
                                                            : Piece{start + first, 0, start + last, area_.height};
            add_clipped(sink, lines, area_);
        }
    }

private:
    // The direction the slats are stacked in.
    int depth() const { return slats_ == Slats::Horizontal ? area_.height : area_.width; }

    Area area_;
    Slats slats_;
    int slat_;
};

}  // namespace

std::unique_ptr<Effect> make_blinds(Area area, Slats slats, int slat) {
    return std::make_unique<Blinds>(area, slats, slat);
}

}  // namespace dravelt
