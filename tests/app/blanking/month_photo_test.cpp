#include <gtest/gtest.h>

#include <windows.h>

#include "blanking/photo_choice.h"
#include "catalogue_state.h"
#include "win16/runtime.h"

namespace {

class MonthPhotoTest : public ::testing::Test {
protected:
    void SetUp() override { reset_app_state(); }
    void TearDown() override { win16::set_local_date(std::nullopt); }

    static std::int16_t index_on(int year, int month) {
        win16::set_local_date(win16::LocalTime{year, month, 15, 0, 0, 0});
        return month_photo_index();
    }
};

// The year field holds the year's last two digits, so photos of this century match too.
TEST_F(MonthPhotoTest, MatchesTheYearsLastTwoDigitsAndTheMonth) {
    store_catalogue({
        "FIRST.IMJ",     // 0: no fields of interest; also the answer when nothing matches
        "ABCD9403.IMJ",  // 1: March 1994
        "XMAS2612.IMJ",  // 2: December 2026
        "SNOW2612.IMJ",  // 3: December 2026 again; slot 2 comes first
        "NEWY0001.IMJ",  // 4: January 2000
        "9404.IMJ",      // 5: the shortest name with fields: April 1994
        "LAST3X07.IMJ",  // 6: month "07", year "3X" reads as 3: July 2003
        "ODD99-1.IMJ",   // 7: year "99", month "-1": never a month
    });
    const struct {
        int year;
        int month;
        std::int16_t index;
    } cases[] = {
        {1994, 3, 1},  {2094, 3, 1},  {2026, 12, 2}, {1926, 12, 2}, {2000, 1, 4}, {1994, 4, 5}, {2003, 7, 6},
        {2026, 11, 0}, {2027, 12, 0}, {1994, 2, 0},  {2099, 12, 0}, {1999, 1, 0}, {2000, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index_on(c.year, c.month), c.index) << c.year << "-" << c.month;
    }
}

TEST_F(MonthPhotoTest, NamesTooShortForTheFieldsNeverMatch) {
    // Eight characters hold both fields; seven do not, whatever their digits.
    store_catalogue({"NONE.IMJ", "403.IMJ", "9403.IM", "94.IMJ"});
    EXPECT_EQ(index_on(1994, 3), 0);
    store_catalogue({"NONE.IMJ", "403.IMJ", "9403.IMJ"});
    EXPECT_EQ(index_on(1994, 3), 2);
}

TEST_F(MonthPhotoTest, LooksNoFurtherThanTheFirstEmptySlot) {
    store_catalogue({"A.IMJ", "B.IMJ"});
    lstrcpy(app.photo_names[5], "ABCD2612.IMJ");  // behind a gap: not part of the catalogue
    EXPECT_EQ(index_on(2026, 12), 0);
}

TEST_F(MonthPhotoTest, SearchesAFullCatalogueToItsLastSlot) {
    store_full_catalogue();
    lstrcpy(app.photo_names[999], "LAST2612.IMJ");
    EXPECT_EQ(index_on(2026, 12), 999);
}

TEST_F(MonthPhotoTest, EmptyCatalogueGivesSlot0) {
    store_catalogue({});
    EXPECT_EQ(index_on(2026, 12), 0);
}

}  // namespace
