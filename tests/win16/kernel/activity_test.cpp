#include <gtest/gtest.h>

#include "win16/runtime.h"

namespace {

TEST(Activity, TakeReportsOnceAndClears) {
    win16::take_activity();  // start from a clean slate whatever ran before
    EXPECT_FALSE(win16::take_activity());
    win16::report_activity();
    win16::report_activity();
    EXPECT_TRUE(win16::take_activity());
    EXPECT_FALSE(win16::take_activity());
    win16::report_activity();
    EXPECT_TRUE(win16::take_activity());
}

}  // namespace
