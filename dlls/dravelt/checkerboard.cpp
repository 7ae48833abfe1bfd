// Checkerboard: the area is a board of squares; the light squares fill from their left
// edges, one column at a time, and then the dark ones do the same.
#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

class Checkerboard final : public Effect {
public:
    // Two squares at least along the shorter side, so that the board has both colours, and
    // columns enough to fill visibly.
    Checkerboard(Area area, int square)
        : area_(area),
          square_(
              std::clamp(square, kLeastSteps / 2, std::max(kLeastSteps / 2, std::min(area.width, area.height) / 2))) {}

    std::uint32_t steps() const override { return 2u * static_cast<std::uint32_t>(square_); }

    void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const override {
        const int first = static_cast<int>(from);
        const int last = static_cast<int>(to);
        const int q = square_;
        if (first < q) columns(0, first, std::min(last, q), sink);
        if (last > q) columns(1, std::max(first, q) - q, last - q, sink);
    }

private:
    // Columns c0..c1 of every square of one colour (0 light, 1 dark).
    void columns(int colour, int c0, int c1, PieceSink& sink) const {
        if (c1 <= c0) return;
        const int q = square_;
        for (int row = 0; row * q < area_.height; ++row) {
            for (int column = (row + colour) % 2; column * q < area_.width; column += 2) {
                const int x = column * q;
                const int y = row * q;
                add_clipped(sink, Piece{x + c0, y, x + c1, y + q}, area_);
            }
        }
    }

    Area area_;
    int square_;
};

}  // namespace

std::unique_ptr<Effect> make_checkerboard(Area area, int square) {
    return std::make_unique<Checkerboard>(area, square);
}

}  // namespace dravelt
