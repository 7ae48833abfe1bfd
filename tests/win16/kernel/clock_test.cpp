/*
 * Checks the tick count in both of its modes: following the system's time since boot, and virtual,
 * where it moves when a test tells it to. The mode is global to the process, so the fixture's
 * TearDown goes back to the real clock and the first test can rely on finding it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "win16/runtime.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { win16::use_real_clock(); }
};

// The system's milliseconds since boot, read the way a tick count is.
DWORD boot_ms() {
    // CLOCK_BOOTTIME also counts time spent suspended. The cast below keeps the low 32 bits, so
    // the value wraps after about 49.7 days.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                              static_cast<unsigned long long>(now.tv_nsec) / 1000000ull);
}

// Readings taken between two of the boot clock lie between them, however long the
// machine kept the test from running.
TEST_F(ClockTest, RealClockIsTheDefaultAndMovesForward) {
    EXPECT_FALSE(win16::clock_is_virtual());
    const DWORD before = boot_ms();
    const DWORD first = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const DWORD second = GetTickCount();
    const DWORD after = boot_ms();
    EXPECT_GE(static_cast<DWORD>(second - first), 20u);
    // Differences are compared instead of the readings, since unsigned subtraction stays right
    // when the count wraps between them.
    EXPECT_LE(static_cast<DWORD>(first - before), static_cast<DWORD>(second - before));
    EXPECT_LE(static_cast<DWORD>(second - before), static_cast<DWORD>(after - before));
}

TEST_F(ClockTest, VirtualClockMovesOnlyWhenTold) {
    win16::use_virtual_clock();
    EXPECT_TRUE(win16::clock_is_virtual());
    // The start value when use_virtual_clock gets no argument; reading twice shows that a read
    // does not move the clock.
    EXPECT_EQ(GetTickCount(), 65536u);
    EXPECT_EQ(GetTickCount(), 65536u);
    win16::advance_virtual_clock(1000);
    EXPECT_EQ(GetTickCount(), 66536u);
    win16::set_virtual_clock(5);
    EXPECT_EQ(GetTickCount(), 5u);
    win16::use_virtual_clock(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
}

TEST_F(ClockTest, VirtualClockWrapsAtTwoToTheThirtyTwo) {
    // 0xFFFFF000 + 0xFFF is the last value, 0xFFFFFFFF; one more millisecond gives 0.
    win16::use_virtual_clock(0xFFFFF000u);
    win16::advance_virtual_clock(0xFFF);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    win16::advance_virtual_clock(1);
    EXPECT_EQ(GetTickCount(), 0u);
    win16::advance_virtual_clock(0x2000);
    EXPECT_EQ(GetTickCount(), 0x2000u);
    // Differences taken across the wrap stay the elapsed milliseconds.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - 0xFFFFF000u), 0x3000u);
}

TEST_F(ClockTest, BackToRealClock) {
    win16::use_virtual_clock(7);
    win16::use_real_clock();
    EXPECT_FALSE(win16::clock_is_virtual());
    const DWORD before = boot_ms();
    const DWORD now = GetTickCount();
    const DWORD after = boot_ms();
    EXPECT_LE(static_cast<DWORD>(now - before), static_cast<DWORD>(after - before));
}

}  // namespace
