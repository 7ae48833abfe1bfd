/*
 * Checks the two halves of a one-shot interval timer against a virtual clock. `tick_count`
 * supplies a reference, and `interval_elapsed` compares it with the current count and zeroes it
 * once the interval has passed. A reference of 0 means unset and answers yes at once, so a caller
 * must store a new `tick_count` to start another wait. The cases sit at one millisecond short of
 * the interval and exactly on it, with many of them around the wrap of the 32-bit count.
 */
#include <gtest/gtest.h>

#include <win16/runtime.h>

#include "watch/tick.h"

namespace {

constexpr DWORD WRAP = 0;  // 2^32 as a 32-bit count
// Unsigned subtraction wraps, so `before_wrap(300)` is 0xFFFFFED4, the count that reaches 0 after
// 300 more milliseconds.
constexpr DWORD before_wrap(DWORD ms) { return WRAP - ms; }

class TickTest : public ::testing::Test {
protected:
    void SetUp() override { win16::use_virtual_clock(); }
    void TearDown() override { win16::use_real_clock(); }
};

struct ElapsedCase {
    const char* what;
    DWORD reference;
    DWORD interval;
    DWORD clock;
    BOOL elapsed;
};

// An elapsed answer always leaves the reference cleared; a "not yet" leaves it alone.
const ElapsedCase kElapsedCases[] = {
    {"unset reference, any interval", 0, 1000, 5000, 1},
    {"unset reference, huge interval", 0, 0xFFFFFFFF, 5000, 1},
    {"one ms short", 10000, 1000, 10999, 0},
    {"exactly one interval", 10000, 1000, 11000, 1},
    {"long after", 10000, 1000, 900000, 1},
    {"at the reference itself", 10000, 1000, 10000, 0},
    {"interval of 0 at the reference", 10000, 0, 10000, 1},
    {"before the wrap, count wrapped long after", before_wrap(4096), 1000, 100, 1},
    {"before the wrap, one ms short, not yet wrapped", before_wrap(4096), 1000, before_wrap(3097), 0},
    {"before the wrap, elapsed just before the wrap", before_wrap(4096), 1000, before_wrap(3096), 1},
    {"interval crosses the wrap, one ms short", before_wrap(500), 1000, 499, 0},
    {"interval crosses the wrap, exactly elapsed", before_wrap(500), 1000, 500, 1},
    {"long interval over the wrap, at the reference", before_wrap(65536), 131072, before_wrap(65536), 0},
    {"long interval over the wrap, count reads 0", before_wrap(65536), 131072, 0, 0},
    {"long interval over the wrap, one ms short", before_wrap(65536), 131072, 65535, 0},
    {"long interval over the wrap, exactly elapsed", before_wrap(65536), 131072, 65536, 1},
    {"small reference, one ms short", 500, 1000, 1499, 0},
    {"small reference, exactly elapsed", 500, 1000, 1500, 1},
    {"small reference, count wrapped round to 0", 500, 1000, 0, 1},
    {"reference taken while the count read 0", 1, 1000, 0, 0},
};

TEST_F(TickTest, IntervalElapsedFollowsTheTimeSinceTheReference) {
    for (const ElapsedCase& c : kElapsedCases) {
        SCOPED_TRACE(c.what);
        win16::set_virtual_clock(c.clock);
        // `interval_elapsed` writes to its first argument, so each row passes a copy and the
        // table's own value stays available for the comparison below.
        DWORD reference = c.reference;
        EXPECT_EQ(interval_elapsed(reference, c.interval), c.elapsed);
        EXPECT_EQ(reference, c.elapsed ? 0u : c.reference);
    }
}

TEST_F(TickTest, AnElapsedReferenceStaysElapsedUntilRearmed) {
    win16::set_virtual_clock(11000);
    DWORD reference = 10000;
    ASSERT_EQ(interval_elapsed(reference, 1000), 1);

    // Even with the clock back near the old reference, the cleared reference answers yes.
    win16::set_virtual_clock(10001);
    EXPECT_EQ(interval_elapsed(reference, 1000), 1);
    EXPECT_EQ(reference, 0u);

    // Re-arming at 10001 makes the time passed 0 ms, so the answer turns to no and the new
    // reference survives the call.
    reference = tick_count();
    EXPECT_EQ(interval_elapsed(reference, 1000), 0);
    EXPECT_EQ(reference, 10001u);
}

TEST_F(TickTest, ReferenceArmedJustBeforeTheWrapRunsItsFullInterval) {
    win16::set_virtual_clock(before_wrap(300));
    DWORD reference = tick_count();
    // From 300 ms before the wrap, 999 ms bring the count to 699; one more gives 700, exactly 1000
    // ms after the reference.
    win16::advance_virtual_clock(999);  // the count wraps on the way
    EXPECT_EQ(interval_elapsed(reference, 1000), 0);
    win16::advance_virtual_clock(1);
    EXPECT_EQ(interval_elapsed(reference, 1000), 1);
}

// A clock reading of 0 has to come back as 1, because a stored 0 would count as unset and the next
// check would answer yes without waiting. Other readings in the table pass through unchanged.
TEST_F(TickTest, TickCountNeverReadsAsAnUnsetReference) {
    const struct {
        DWORD clock;
        DWORD tick;
    } cases[] = {{0, 1}, {1, 1}, {123456, 123456}, {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        win16::set_virtual_clock(c.clock);
        EXPECT_EQ(tick_count(), c.tick) << "clock " << c.clock;
    }
}

}  // namespace
