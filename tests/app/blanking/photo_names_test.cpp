/*
 * Checks the two texts made from a catalogue slot: the short label shown to the user and the full
 * path of the file. Both functions take a slot number, look up the stored name in the shared app
 * state and write into the caller's buffer. The tests therefore fill the catalogue first, and
 * cover slots that hold no name, numbers outside the table and results at the limit of the buffer.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "blanking/photo_names.h"
#include "catalogue_state.h"

namespace {

class PhotoNamesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_app_state(); }
};

// Positions count from 0 and the dot gets no special treatment: BEACH.IMJ gives C, H and the dot.
// Names of three characters or fewer leave the prefix alone.
TEST_F(PhotoNamesTest, DisplayNameShowsThreeCharactersFromPosition3) {
    const struct {
        const char* file;
        const char* display;
    } cases[] = {
        {"ABC001.IMJ", "Photo - 001"},
        {"ABCDEFGH.IMJ", "Photo - DEF"},
        {"BEACH.IMJ", "Photo - CH."},
        {"ABC.IMJ", "Photo - .IM"},
        {"AB.IMJ", "Photo - IMJ"},
        {"A.IMJ", "Photo - MJ"},
        {"ABCD", "Photo - D"},
        {"ABC", "Photo - "},
        {"A", "Photo - "},
    };
    for (const auto& c : cases) {
        store_catalogue({"FIRST.IMJ", c.file});
        // The guard bytes directly follow the text, so a label written past DISPLAY_NAME_SIZE
        // would overwrite the # signs.
        struct {
            char text[DISPLAY_NAME_SIZE];
            char after[4];
        } out;
        std::fill(std::begin(out.after), std::end(out.after), '#');
        photo_display_name(1, out.text);
        EXPECT_STREQ(out.text, c.display) << c.file;
        EXPECT_EQ(std::string(out.after, 4), "####") << c.file;
    }
}

TEST_F(PhotoNamesTest, DisplayNameOfASlotWithoutANameIsThePrefix) {
    store_catalogue({"ABC001.IMJ"});
    // Slot 1 is the first one after the only photo, 999 the last of the table, and 1000 and -1 lie
    // outside it.
    for (int slot : {1, 999, 1000, -1}) {
        char text[DISPLAY_NAME_SIZE];
        photo_display_name(slot, text);
        EXPECT_STREQ(text, "Photo - ") << "slot " << slot;
    }
}

TEST_F(PhotoNamesTest, PathIsProgramDirAndTheStoredName) {
    lstrcpy(app.program_dir, "C:\\VMR\\");
    store_catalogue({"A.IMJ", "BEACH.IMJ", "ABCD9403.IMJ"});
    const struct {
        int index;
        const char* path;
    } cases[] = {
        {0, "C:\\VMR\\A.IMJ"}, {2, "C:\\VMR\\ABCD9403.IMJ"}, {3, "C:\\VMR\\"},      {-1, "C:\\VMR\\"},
        {999, "C:\\VMR\\"},    {5000, "C:\\VMR\\"},          {-32768, "C:\\VMR\\"},
    };
    for (const auto& c : cases) {
        char path[TEXT_SIZE];
        photo_path(c.index, path);
        EXPECT_STREQ(path, c.path) << "index " << c.index;
    }
}

// A deep program directory: the path either fits whole or names nothing at all.
TEST_F(PhotoNamesTest, PathThatDoesNotFitComesBackEmpty) {
    store_catalogue({"ABCDEFGH.IMJ", "A.IMJ"});
    // The longest path that fits has 143 characters, 144 with its terminator. A directory of 131
    // plus the 12 of ABCDEFGH.IMJ just fits, while 132 is one too many. Slot 5 has no name, so a
    // directory of 143 still fits by itself.
    const struct {
        int dir_length;
        int index;
        std::size_t path_length;  // 0: empty
    } cases[] = {
        {131, 0, 143}, {132, 0, 0}, {138, 1, 143}, {139, 1, 0}, {143, 0, 0}, {143, 5, 143},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "directory of " << c.dir_length << ", index " << c.index);
        // Backslashes go to positions 8, 17, 26 and so on, which keeps each directory name to
        // eight characters at most.
        std::string dir = "C:";
        while (dir.size() < static_cast<std::size_t>(c.dir_length) - 1) dir += dir.size() % 9 == 8 ? '\\' : 'D';
        dir += '\\';
        ASSERT_EQ(dir.size(), static_cast<std::size_t>(c.dir_length));
        lstrcpy(app.program_dir, dir.c_str());
        char path[TEXT_SIZE];
        // Filled beforehand so that an empty result must come from a terminator the function
        // wrote.
        std::fill(std::begin(path), std::end(path), '#');
        photo_path(c.index, path);
        EXPECT_EQ(std::string(path).size(), c.path_length);
        if (c.path_length) {
            EXPECT_EQ(std::string(path).substr(0, dir.size()), dir);
        }
    }
}

}  // namespace
