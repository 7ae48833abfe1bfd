// Wipes: the picture's edge moves across the area from one side, whole strips at a time.
#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

class Wipe final : public Effect {
public:
    // At least kLeastSteps strips, so that a coarse grain still wipes.
    Wipe(Area area, Side from, int strip)
        : area_(area), from_(from), strip_(std::clamp(strip, 1, std::max(1, length() / kLeastSteps))) {}

    std::uint32_t steps() const override { return static_cast<std::uint32_t>((length() + strip_ - 1) / strip_); }

    void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const override {
        // How far the edge has come, along the direction of travel.
        const int near = std::min(length(), static_cast<int>(from) * strip_);
        const int far = std::min(length(), static_cast<int>(to) * strip_);
        if (far <= near) return;
        const int w = area_.width;
        const int h = area_.height;
        switch (from_) {
            case Side::Left: sink.add(Piece{near, 0, far, h}); break;
            case Side::Right: sink.add(Piece{w - far, 0, w - near, h}); break;
            case Side::Top: sink.add(Piece{0, near, w, far}); break;
            case Side::Bottom: sink.add(Piece{0, h - far, w, h - near}); break;
        }
    }

private:
    int length() const { return from_ == Side::Left || from_ == Side::Right ? area_.width : area_.height; }

    Area area_;
    Side from_;
    int strip_;
};

}  // namespace

std::unique_ptr<Effect> make_wipe(Area area, Side from, int strip) { return std::make_unique<Wipe>(area, from, strip); }

}  // namespace dravelt
