/*
 * Checks the random generator and random_pick, which turns one draw into a number from 1 to n.
 * Exact draws are needed to test the borders between picks, so a helper searches for a seed that
 * leads to the wanted draw and leaves the generator just before it. The generator's state is
 * shared, so tests seed it before relying on a draw.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "blanking/photo_choice.h"
#include "shell/random.h"

namespace {

// Puts the generator where its next draw is `draw`, found by seeding and drawing through
// the generator itself.
bool prepare_draw(WORD draw) {
    for (int seed = 0; seed < 65536; ++seed) {
        seed_random(static_cast<WORD>(seed));
        for (int skipped = 0; skipped < 8; ++skipped) {
            if (next_random() != draw) continue;
            // The search has already consumed the wanted draw, so the generator is rewound and
            // only the draws before it are replayed. If seed 1 were the match for 10982, replaying
            // 346 and 130 would leave 10982 next.
            seed_random(static_cast<WORD>(seed));
            for (int i = 0; i < skipped; ++i) next_random();
            return true;
        }
    }
    return false;
}

TEST(RandomGeneratorTest, FollowsItsSequence) {
    seed_random(1);
    for (WORD expected : {346, 130, 10982, 1090, 11656}) EXPECT_EQ(next_random(), expected);
    // A 16-bit seed is the whole state: the upper bits start at zero.
    seed_random(0xFFFF);
    EXPECT_EQ(next_random(), 19674);
}

struct PickCase {
    std::int16_t n;
    WORD draw;
    std::int16_t pick;
};

// The expected picks fit runs of 32767 / n draws, with draw 0 added to the first. For n = 10 a run
// is 3276 long: 3276 gives 1, 3277 gives 2, and 29484, nine full runs, still gives 9. Draws left
// over at the top, such as 32761, stay at n.
TEST(RandomPickTest, SplitsTheDrawsIntoRunsOfEqualLength) {
    const PickCase cases[] = {
        {10, 0, 1},      {10, 1, 1},      {10, 3276, 1},   {10, 3277, 2},       {10, 29484, 9},
        {10, 29485, 10}, {10, 32760, 10}, {10, 32761, 10}, {10, 32764, 10},     {10, 32767, 10},
        {1, 0, 1},       {1, 32767, 1},   {4, 8191, 1},    {4, 8192, 2},        {4, 32767, 4},
        {1000, 0, 1},    {1000, 32, 1},   {1000, 33, 2},   {1000, 31999, 1000}, {1000, 32767, 1000},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", draw " << c.draw);
        ASSERT_TRUE(prepare_draw(c.draw));
        EXPECT_EQ(random_pick(c.n), c.pick);
    }
}

TEST(RandomPickTest, StaysWithinOneToNOverManyDraws) {
    seed_random(1);
    for (std::int16_t n : {1, 2, 3, 4, 10, 999, 1000}) {
        // Each extreme starts at the opposite end, so for n above 1 it reaches its limit only if
        // that number was really picked.
        std::int16_t lowest = n;
        std::int16_t highest = 1;
        for (int i = 0; i < 20000; ++i) {
            const std::int16_t pick = random_pick(n);
            ASSERT_GE(pick, 1) << "n " << n;
            ASSERT_LE(pick, n) << "n " << n;
            lowest = std::min(lowest, pick);
            highest = std::max(highest, pick);
        }
        if (n <= 10) {
            EXPECT_EQ(lowest, 1);
            EXPECT_EQ(highest, n);
        }
    }
}

TEST(RandomPickTest, BelowOneGivesNWithoutDrawing) {
    for (std::int16_t n : {0, -1, -1000, -32768}) {
        seed_random(1);
        EXPECT_EQ(random_pick(n), n);
        EXPECT_EQ(next_random(), 346) << "n " << n << " moved the generator";
    }
    // One, however, draws once like every other n.
    seed_random(1);
    EXPECT_EQ(random_pick(1), 1);
    EXPECT_EQ(next_random(), 130);
}

}  // namespace
