// Block dissolve: square blocks appear one by one in an order that looks random. The order
// is a fixed shuffle computed from the block's place in it, so drawing any range of it
// needs no memory of what came before.
#include <algorithm>

#include "shapes.h"

namespace dravelt {

namespace {

class Dissolve final : public Effect {
public:
    // At least four blocks along the shorter side, so that a coarse grain still dissolves.
    Dissolve(Area area, int block, WORD seed)
        : area_(area), block_(std::clamp(block, 1, std::max(1, std::min(area.width, area.height) / 4))) {
        columns_ = static_cast<std::uint32_t>((area.width + block_ - 1) / block_);
        rows_ = static_cast<std::uint32_t>((area.height + block_ - 1) / block_);
        count_ = columns_ * rows_;
        while ((std::uint64_t{1} << bits_) < count_) ++bits_;
        mask_ = static_cast<std::uint32_t>((std::uint64_t{1} << bits_) - 1);
        std::uint32_t key = 0x6D2B79F5u ^ (static_cast<std::uint32_t>(seed) * 0x9E3779B9u);
        for (std::uint32_t& k : keys_) {
            key = key * 1664525u + 1013904223u;
            k = key;
        }
    }

    std::uint32_t steps() const override { return count_; }

    void pieces(std::uint32_t from, std::uint32_t to, PieceSink& sink) const override {
        for (std::uint32_t k = from; k < to; ++k) {
            const std::uint32_t index = block_at(k);
            const int x = static_cast<int>(index % columns_) * block_;
            const int y = static_cast<int>(index / columns_) * block_;
            add_clipped(sink, Piece{x, y, x + block_, y + block_}, area_);
        }
    }

private:
    // A permutation of the numbers below 2^bits_: each round (an odd multiplier, an added key,
    // the high half folded into the low) can be undone, so no two numbers meet.
    std::uint32_t shuffle(std::uint32_t x) const {
        const unsigned shift = (bits_ + 1) / 2;
        for (const std::uint32_t key : keys_) {
            x = (x * (key | 1u) + (key >> 7)) & mask_;
            if (shift > 0) x ^= x >> shift;
        }
        return x;
    }

    // The block at place k: the shuffle, walked on past numbers beyond the last block. The
    // walk follows the permutation's cycle through k, so no two places end on one block.
    std::uint32_t block_at(std::uint32_t k) const {
        std::uint32_t x = shuffle(k);
        while (x >= count_) x = shuffle(x);
        return x;
    }

    Area area_;
    int block_;
    std::uint32_t columns_ = 0;
    std::uint32_t rows_ = 0;
    std::uint32_t count_ = 0;
    unsigned bits_ = 0;
    std::uint32_t mask_ = 0;
    std::uint32_t keys_[3]{};
};

}  // namespace

std::unique_ptr<Effect> make_dissolve(Area area, int block, WORD seed) {
    return std::make_unique<Dissolve>(area, block, seed);
}

}  // namespace dravelt
