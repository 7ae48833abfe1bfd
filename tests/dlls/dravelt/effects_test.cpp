// The effects' geometry on its own: over a transition every pixel of the area is handed
// over exactly once, however the progress is cut into frames, at any size.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effects.h"

namespace dravelt {
namespace {

// Stands in for the drawing side: it paints nothing and counts how often each pixel is covered, in
// a row-by-row array of the area's size.
class Coverage final : public PieceSink {
public:
    explicit Coverage(Area area) : area_(area), count_(static_cast<std::size_t>(area.width) * area.height, 0) {}

    void add(const Piece& p) override {
        ASSERT_FALSE(p.empty());
        // Right and bottom are exclusive, so they may equal the area's size. A failed assertion
        // leaves `add` before the loops, which would otherwise write outside `count_`.
        ASSERT_TRUE(p.left >= 0 && p.top >= 0 && p.right <= area_.width && p.bottom <= area_.height)
            << p.left << "," << p.top << " " << p.right << "," << p.bottom;
        for (int y = p.top; y < p.bottom; ++y) {
            for (int x = p.left; x < p.right; ++x) ++count_[static_cast<std::size_t>(y) * area_.width + x];
        }
        ++pieces;
    }
    // A count of 0 is a pixel left out, a count of 2 one drawn twice; both fail.
    bool each_once() const {
        for (const int c : count_) {
            if (c != 1) return false;
        }
        return true;
    }

    int pieces = 0;

private:
    Area area_;
    std::vector<int> count_;
};

const RowFields kFields[] = {{2, 0, 10}, {24, 0, 50}, {4, 0, 10}, {0, 0, 0}, {1, 9, 0}, {60000, 0, 0}};
const Area kAreas[] = {{1, 1}, {2, 3}, {7, 5}, {33, 17}, {17, 33}, {641, 479}, {721, 720}};

TEST(Effects, EveryPixelIsHandedOverExactlyOnceHoweverTheFramesFall) {
    // The fixed seed gives the same frame lengths on every run, so a failure can be repeated.
    std::mt19937 random(2024);
    for (const WORD* id = kEffectIds; *id != 0; ++id) {
        for (const Area area : kAreas) {
            for (const RowFields& fields : kFields) {
                const auto effect = make_effect(*id, area, fields);
                ASSERT_TRUE(effect) << *id;
                const std::uint32_t steps = effect->steps();
                ASSERT_GE(steps, 1u);
                Coverage coverage(area);
                std::uint32_t done = 0;
                while (done < steps) {
                    // Frames of one step, of none, and long ones, as a slow or stopped transition has.
                    const std::uint32_t longest = std::max<std::uint32_t>(1, steps / 8);
                    // With 80 steps a frame covers 0 to 10 of them; with fewer than 16, only 0 or
                    // 1. The `min` below cuts the last frame at `steps`, so 76 plus 9 becomes 80.
                    const auto length = static_cast<std::uint32_t>(random() % (longest + 1));
                    const std::uint32_t next = std::min(steps, done + length);
                    effect->pieces(done, next, coverage);
                    done = next;
                }
                EXPECT_TRUE(coverage.each_once())
                    << "effect " << *id << " on " << area.width << "x" << area.height << " grain " << fields.grain;
            }
        }
    }
}

// Id 6 is a gap inside the range, and `make_effect` and `effect_name` must agree on every id
// tried.
TEST(Effects, OnlyTheTablesIdsAreEffects) {
    for (int id = 0; id < 64; ++id) {
        const bool in_table = (id >= 1 && id <= 5) || (id >= 7 && id <= 11);
        EXPECT_EQ(make_effect(static_cast<WORD>(id), Area{10, 10}, RowFields{}) != nullptr, in_table) << id;
        EXPECT_EQ(effect_name(static_cast<WORD>(id)) != nullptr, in_table) << id;
    }
}

}  // namespace
}  // namespace dravelt
