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

TEST_F(ClockTest, RealClockIsTheDefaultAndMovesForward) {
    EXPECT_FALSE(win16::clock_is_virtual());
    const DWORD first = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const DWORD elapsed = GetTickCount() - first;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(ClockTest, VirtualClockMovesOnlyWhenTold) {
    win16::use_virtual_clock();
    EXPECT_TRUE(win16::clock_is_virtual());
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
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto boot_ms = static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                                            static_cast<unsigned long long>(now.tv_nsec) / 1000000ull);
    EXPECT_LT(static_cast<DWORD>(GetTickCount() - boot_ms), 1000u);
}

}  // namespace
