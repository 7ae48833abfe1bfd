// `imj list` against the program itself: for the same folder, the photos it lists are the
// program's catalogue, slot by slot, with the program's display names and photo of the
// month, and every other .IMJ entry is named with the reason the program does not show it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <windows.h>

#include <sstream>

#include "../../app/photo_list_test.h"
#include "blanking/photo_catalogue.h"
#include "blanking/photo_choice.h"
#include "blanking/photo_names.h"
#include "imj_fixture.h"

namespace {

namespace fs = std::filesystem;

// Compares the program's photo catalogue with the text of `imj list` for one folder. A test fills
// the folder and calls expect_agreement(), which fills the catalogue, runs imj, parses its output
// into a Listing and checks the two against each other slot by slot. The Listing then goes back to
// the test for checks on single lines. The catalogue stays in `app` after that call, so a test can
// still read photo_count from it.
struct Listed {
    std::string name;
    std::string display_name;
    std::string rest;
};

// `shown` keeps the order of the output, so an index into it is the slot number in the program's
// catalogue.
struct Listing {
    std::vector<Listed> shown;
    std::vector<std::string> unshown;  // "HOSTNAME  reason"
    bool said_no_photos = false;
};

// "not shown:" switches the parser over for good: the lines after it go to `unshown`, those before
// it to `shown`.
Listing parse(const std::string& out) {
    Listing listing;
    std::istringstream lines(out);
    std::string line;
    bool in_unshown = false;
    while (std::getline(lines, line)) {
        if (line == "no photos") {
            listing.said_no_photos = true;
        } else if (line == "not shown:") {
            in_unshown = true;
        } else if (in_unshown) {
            // Drops the two-character indent.
            listing.unshown.push_back(line.substr(2));
        } else {
            // For a field of spaces only, find_last_not_of gives npos, npos + 1 wraps to 0 and the
            // whole string is erased.
            const auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
            // Fixed columns: the name in 0 to 11, wide enough for 8 + 1 + 3 characters, the
            // display name in 14 to 24 and the rest from 27. A line shorter than 27 characters
            // makes substr throw, which fails the test.
            listing.shown.push_back({trim(line.substr(0, 12)), trim(line.substr(14, 11)), line.substr(27)});
        }
    }
    return listing;
}

class ImjList : public app_test::PhotoListTest {
protected:
    // One 64 x 48 JPEG serves for every name, which is why the listings below say 64x48.
    void SetUp() override {
        PhotoListTest::SetUp();
        photo = sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(64, 48));
    }
    // The date set in expect_agreement() is not part of the fixture, so it has to be cleared here
    // or it would outlast the test.
    void TearDown() override {
        win16::set_local_date(std::nullopt);
        PhotoListTest::TearDown();
    }

    void make_photo(const std::string& host_name) const { imj_test::write_bytes(program / host_name, photo); }

    Listing imj_list() const {
        const std::string command = std::string(IMJ_PATH) + " list " + program.string();
        std::string out;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        // Exit 0 is expected even when the folder has no photos or holds entries that are not
        // shown.
        EXPECT_EQ(::pclose(pipe), 0) << out;
        return parse(out);
    }

    // The program's catalogue of the folder and imj's listing of it agree slot by slot; in
    // December 2026 the program's photo of the month is the first imj calls one.
    Listing expect_agreement() {
        // Filled anew on each call, because a test may change the folder between two calls.
        fill_photo_catalogue(dialog);
        const Listing listing = imj_list();
        EXPECT_EQ(listing.said_no_photos, app.photo_count == 0);
        EXPECT_EQ(listing.shown.size(), static_cast<std::size_t>(app.photo_count));
        // Bounded by both counts: when they differ, the check above has already failed and neither
        // list is read past its end.
        for (std::size_t slot = 0; slot < listing.shown.size() && slot < static_cast<std::size_t>(app.photo_count);
             ++slot) {
            char display[DISPLAY_NAME_SIZE];
            photo_display_name(static_cast<int>(slot), display);
            EXPECT_EQ(listing.shown[slot].name, app.photo_names[slot]) << "slot " << slot;
            EXPECT_EQ(listing.shown[slot].display_name, display) << "slot " << slot;
        }
        win16::set_local_date(win16::LocalTime{2026, 12, 1, 0, 0, 0});
        std::size_t first_of_month = 0;
        while (first_of_month < listing.shown.size() &&
               listing.shown[first_of_month].rest.find("photo of the month: December 2026") == std::string::npos) {
            ++first_of_month;
        }
        // With no photo for the month the search stops at the end of the list, and the program is
        // expected to fall back to slot 0, for an empty folder too.
        EXPECT_EQ(static_cast<std::size_t>(month_photo_index()),
                  first_of_month == listing.shown.size() ? 0 : first_of_month);
        return listing;
    }

    static bool has_line(const std::vector<std::string>& lines, const std::string& start, const std::string& reason) {
        for (const std::string& line : lines) {
            if (line.starts_with(start) && line.find(reason) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::uint8_t> photo;
};

TEST_F(ImjList, AgreesWithTheProgramOnEveryKindOfName) {
    for (const char* name :
         {"beach.imj", "Beach.IMJ", "VMR001.IMJ", "vmr002.IMJ", "Long photo name.imj", "ABCDEFGHI.IMJ", "A.B.IMJ",
          "X2612.IMJ", "ABCD2612.IMJ", "(1).IMJ", "PH_01~1.IMJ", "z.imj", "notes.txt", "RO.IMJ"}) {
        make_photo(name);
    }
    // Done after the content is written. A read-only photo must still be shown.
    fs::permissions(program / "RO.IMJ", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(::mkfifo((program / "FIFO.IMJ").c_str(), 0600), 0);
    fs::create_symlink(root / "nowhere.imj", program / "GONE.IMJ");
    fs::create_directory(program / "SUB.IMJ");

    const Listing listing = expect_agreement();
    // Of the 17 entries 9 are shown, 7 are named as not shown and notes.txt is passed over.
    // beach.imj and Beach.IMJ share one slot. This is an ASSERT because slots 2 and 7 are indexed
    // below.
    ASSERT_EQ(app.photo_count, 9);
    // The program opens the host file under any case: its size comes from the file itself.
    EXPECT_EQ(listing.shown[2].name, "BEACH.IMJ");
    EXPECT_EQ(listing.shown[2].rest, "64x48  (the file Beach.IMJ)");
    EXPECT_EQ(listing.shown[7].name, "X2612.IMJ");
    EXPECT_EQ(listing.shown[7].rest, "64x48  photo of the month: December 2026");
    EXPECT_TRUE(has_line(listing.unshown, "ABCDEFGHI.IMJ", "not an 8.3 name"));
    EXPECT_TRUE(has_line(listing.unshown, "Long photo name.imj", "not an 8.3 name"));
    EXPECT_TRUE(has_line(listing.unshown, "beach.imj", "same name as Beach.IMJ"));
    EXPECT_TRUE(has_line(listing.unshown, "FIFO.IMJ", "not a regular file"));
    EXPECT_TRUE(has_line(listing.unshown, "GONE.IMJ", "a link to nothing"));
    EXPECT_TRUE(has_line(listing.unshown, "SUB.IMJ", "a folder"));
    EXPECT_EQ(listing.unshown.size(), 7u);  // A.B.IMJ too; notes.txt is no photo
}

TEST_F(ImjList, StopsWhereTheProgramDoesAt1000) {
    // Made from P1199 down to P0000, so the order of creation is the reverse of the order of
    // names; 10000 + 7 without its first digit gives "0007". P0000 to P0999 fill the 1,000 slots
    // and the other 200 are left over. The content is no picture, yet the files count.
    for (int i = 1199; i >= 0; --i)
        std::ofstream(program / ("P" + std::to_string(10000 + i).substr(1) + ".IMJ")) << "x";
    const Listing listing = expect_agreement();
    ASSERT_EQ(listing.shown.size(), 1000u);
    EXPECT_EQ(listing.unshown.size(), 200u);
    EXPECT_TRUE(has_line(listing.unshown, "P1000.IMJ", "past the first 1,000 photos"));
}

TEST_F(ImjList, SaysNoPhotosForAFolderWithout) {
    EXPECT_TRUE(expect_agreement().said_no_photos);
    make_photo("photo.jpg");
    fs::create_directory(program / "EMPTY.IMJ");
    const Listing listing = expect_agreement();
    EXPECT_TRUE(listing.said_no_photos);
    // The name is padded to 12 characters and followed by two spaces, hence five after the nine of
    // EMPTY.IMJ. photo.jpg is not mentioned, as it is no .IMJ entry.
    EXPECT_EQ(listing.unshown, std::vector<std::string>{"EMPTY.IMJ     a folder"});
}

}  // namespace
