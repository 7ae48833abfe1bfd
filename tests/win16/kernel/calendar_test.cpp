/*
 * Compares the runtime's local time with the C library's, first running freely and then with the
 * date fixed. The C library is read before and after the runtime, so the expected time of day is a
 * range and not a single second.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "win16/runtime.h"

namespace {

class CalendarTest : public ::testing::Test {
protected:
    // The fixed date is global state: without this a test that stopped early could hand 1993 to
    // the next.
    void TearDown() override { win16::set_local_date(std::nullopt); }
};

std::tm c_runtime_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

// Seconds since midnight, so two readings a moment apart can be compared.
int seconds_of_day(int hour, int minute, int second) { return hour * 3600 + minute * 60 + second; }

TEST_F(CalendarTest, AgreesWithTheCRuntime) {
    const std::tm before = c_runtime_now();
    const win16::LocalTime now = win16::local_time();
    const std::tm after = c_runtime_now();
    // Either reading may sit on the other side of midnight; one of them agrees.
    const bool same_as_before = now.year == before.tm_year + 1900 && now.month == before.tm_mon + 1 &&
                                now.day == before.tm_mday;
    const bool same_as_after = now.year == after.tm_year + 1900 && now.month == after.tm_mon + 1 &&
                               now.day == after.tm_mday;
    EXPECT_TRUE(same_as_before || same_as_after);
    const int t = seconds_of_day(now.hour, now.minute, now.second);
    // Only within one date are the seconds in order; across midnight `before` is near 86399 and
    // `after` near 0.
    if (same_as_before && same_as_after) {
        EXPECT_GE(t, seconds_of_day(before.tm_hour, before.tm_min, before.tm_sec));
        EXPECT_LE(t, seconds_of_day(after.tm_hour, after.tm_min, after.tm_sec));
    }
}

TEST_F(CalendarTest, FixedDateKeepsTheTimeOfDayRunning) {
    win16::set_local_date(win16::LocalTime{1993, 2, 28, 0, 0, 0});
    const std::tm before = c_runtime_now();
    const win16::LocalTime now = win16::local_time();
    const std::tm after = c_runtime_now();
    EXPECT_EQ(now.year, 1993);
    EXPECT_EQ(now.month, 2);
    EXPECT_EQ(now.day, 28);
    // Between the two readings around it, across midnight too.
    const int t = seconds_of_day(now.hour, now.minute, now.second);
    const int b = seconds_of_day(before.tm_hour, before.tm_min, before.tm_sec);
    const int a = seconds_of_day(after.tm_hour, after.tm_min, after.tm_sec);
    // Adding 86400 before the remainder keeps the distances positive across midnight: with b =
    // 86399, t = 0 and a = 1 it compares 1 with 2.
    EXPECT_LE((t - b + 86400) % 86400, (a - b + 86400) % 86400)
        << "the time of day comes from the clock, not the fixed date";

    win16::set_local_date(std::nullopt);
    EXPECT_EQ(win16::local_time().year, c_runtime_now().tm_year + 1900);
}

}  // namespace
