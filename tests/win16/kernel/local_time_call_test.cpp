/*
 * Checks that GetLocalTime reports a date set through win16::set_local_date, weekday included, and
 * follows the calendar when none is set. The set date outlives a test body, so the fixture clears
 * it after each test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "win16/runtime.h"

namespace {

class LocalTimeCallTest : public ::testing::Test {
protected:
    void TearDown() override { win16::set_local_date(std::nullopt); }
};

TEST_F(LocalTimeCallTest, ReportsTheDateTheHostFixed) {
    // Weekdays count from Sunday as 0, so Tuesday, 1 March 1994, is 2. The weekday is not passed
    // in and has to be worked out from the date.
    const struct {
        int year, month, day;
        WORD day_of_week;
    } cases[] = {
        {1994, 3, 1, 2},    // a Tuesday
        {2000, 2, 29, 2},   // leap day of a century leap year
        {2026, 12, 21, 1},  // a Monday
        {2099, 12, 31, 4}, {1980, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        win16::set_local_date(win16::LocalTime{c.year, c.month, c.day, 0, 0, 0});
        SYSTEMTIME now{};
        GetLocalTime(&now);
        EXPECT_EQ(now.wYear, c.year);
        EXPECT_EQ(now.wMonth, c.month);
        EXPECT_EQ(now.wDay, c.day);
        EXPECT_EQ(now.wDayOfWeek, c.day_of_week);
        // Only the range of the clock fields is checked; the test does not fix where the time of
        // day comes from.
        EXPECT_LT(now.wHour, 24);
        EXPECT_LT(now.wMinute, 60);
        EXPECT_LT(now.wSecond, 60);
    }
}

TEST_F(LocalTimeCallTest, FollowsTheCalendarWhenNoDateIsFixed) {
    const win16::LocalTime calendar = win16::local_time();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Both readings fall on one day unless the test straddles midnight.
    if (calendar.hour == 23 && calendar.minute == 59) GTEST_SKIP() << "too close to midnight";
    EXPECT_EQ(now.wYear, calendar.year);
    EXPECT_EQ(now.wMonth, calendar.month);
    EXPECT_EQ(now.wDay, calendar.day);
}

}  // namespace
