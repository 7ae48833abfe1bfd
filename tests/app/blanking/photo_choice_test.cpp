/*
 * Checks how a catalogue slot is chosen for the first photo and for each following one under the
 * display modes 2003 to 2006. The functions under test read the mode, the catalogue and their
 * position from the shared app state, so a test fills these first and then calls start_photo_index
 * or next_photo_index. The random generator is a second piece of shared state: seeding it with 1
 * and looking at the draw that follows shows whether a choice consumed a random number.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "blanking/photo_choice.h"
#include "blanking/photo_names.h"
#include "catalogue_state.h"
#include "shell/random.h"
#include "win16/runtime.h"

namespace {

class PhotoChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_state();
        // The trailing backslash matters: the stored name is joined straight on to this text.
        lstrcpy(app.program_dir, "C:\\VMR\\");
        seed_random(1);
    }
    // The date set by a test outlives its body, so it is cleared here and cannot decide a later
    // test's choice.
    void TearDown() override { win16::set_local_date(std::nullopt); }

    static std::string path_of(int index) {
        char path[TEXT_SIZE];
        photo_path(index, path);
        return path;
    }
};

// From state 1 the first draw is 346, which random_pick(3) turns into 1.
TEST_F(PhotoChoiceTest, StartIndexFollowsTheDisplayMode) {
    store_catalogue({"ALPS0001.IMJ", "BEACH.IMJ", "CITY2612.IMJ"});
    app.photo_index = 7;  // taken as read, even beyond the catalogue
    // December 2026 corresponds to the digits 2612 in the third name, so mode 2006 is expected to
    // give index 2.
    win16::set_local_date(win16::LocalTime{2026, 12, 1, 0, 0, 0});
    const struct {
        std::int16_t mode;
        std::int16_t index;
        bool draws;
    } cases[] = {
        {2003, 0, true},
        {2004, 0, false},
        {2005, 7, false},
        {2006, 2, false},
        // Modes the settings dialog shows as 2003 start as 2003 does.
        {0, 0, true},
        {2002, 0, true},
        {2007, 0, true},
        {-1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        app.display_mode = c.mode;
        // Seeding again for each case makes the last check meaningful: the next draw is 130 if the
        // choice used up 346, and still 346 if it drew nothing.
        seed_random(1);
        EXPECT_EQ(start_photo_index(), c.index);
        EXPECT_EQ(next_random(), c.draws ? 130 : 346);
    }
}

TEST_F(PhotoChoiceTest, RandomModeCoversTheWholeCatalogueAndMayRepeat) {
    store_catalogue({"A.IMJ", "B.IMJ", "C.IMJ"});
    app.display_mode = 2003;
    int seen[3] = {};
    int repeats = 0;
    // No index is -1, so the first draw cannot count as a repeat.
    std::int16_t last = -1;
    for (int i = 0; i < 300; ++i) {
        const std::int16_t index = next_photo_index();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++seen[index];
        repeats += index == last;
        last = index;
    }
    // An even spread would be about 100 hits per slot; 50 leaves room for chance, and the fixed
    // seed makes the outcome the same on every run.
    for (int count : seen) EXPECT_GT(count, 50);
    EXPECT_GT(repeats, 0);
    EXPECT_EQ(app.sequence_pos, 0) << "only the ordered mode moves sequence_pos";
}

TEST_F(PhotoChoiceTest, OrderedModeWrapsAfterTheLastStoredName) {
    store_catalogue({"A.IMJ", "B.IMJ", "C.IMJ"});
    app.display_mode = 2004;
    app.sequence_pos = 0;
    // The position moves before it is returned, so starting at 0 the first answer is 1. After 2
    // comes slot 3, which has no name, and the order goes back to 0.
    for (std::int16_t expected : {1, 2, 0, 1, 2, 0}) {
        EXPECT_EQ(next_photo_index(), expected);
        EXPECT_EQ(app.sequence_pos, expected);
    }
    seed_random(1);
    next_photo_index();
    EXPECT_EQ(next_random(), 346) << "the ordered mode draws nothing";
}

// With all slots filled there is no nameless slot to stop at, so the wrap has to come from the end
// of the table.
TEST_F(PhotoChoiceTest, OrderedModeWrapsFromSlot999) {
    store_full_catalogue();
    app.display_mode = 2004;
    app.sequence_pos = 998;
    EXPECT_EQ(next_photo_index(), 999);
    EXPECT_EQ(next_photo_index(), 0);
    EXPECT_EQ(next_photo_index(), 1);
}

TEST_F(PhotoChoiceTest, OrderedModeWithOnePhotoAlwaysShowsSlot0) {
    store_catalogue({"ONLY.IMJ"});
    app.display_mode = 2004;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(next_photo_index(), 0);
}

TEST_F(PhotoChoiceTest, OrderedModeRestartsFromAPositionOutsideTheSlots) {
    store_full_catalogue();
    app.display_mode = 2004;
    // 999 is the last slot and so wraps normally; the others were never valid slots, and 32767
    // plus one would not even fit the 16-bit position.
    for (std::int16_t position : {-5, -1, 999, 1000, 32767}) {
        app.sequence_pos = position;
        EXPECT_EQ(next_photo_index(), 0) << "from " << position;
    }
}

TEST_F(PhotoChoiceTest, EmptyCatalogueLeadsEveryModeToProgramDirAlone) {
    store_catalogue({});
    win16::set_local_date(win16::LocalTime{1994, 3, 1, 0, 0, 0});
    for (std::int16_t mode : {2003, 2004, 2005, 2006, 2010}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        app.display_mode = mode;
        seed_random(1);
        const std::int16_t start = start_photo_index();
        EXPECT_EQ(path_of(start), "C:\\VMR\\");
        EXPECT_EQ(next_random(), 346) << "random_pick of 0 draws nothing";
        if (mode == 2003 || mode == 2004) {
            EXPECT_EQ(path_of(next_photo_index()), "C:\\VMR\\");
        }
    }
}

}  // namespace
