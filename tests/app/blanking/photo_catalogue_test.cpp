/*
 * Checks how the photo files of the program directory become catalogue slots and list box items. A
 * test makes files, calls fill_photo_catalogue, then compares app.photo_names and app.photo_count
 * with the list. Slots are in file name order but items in display name order, so the item data,
 * which holds the slot number, is what ties the two together. app.photo_index and app.program_dir
 * are inputs and have to be set before the call.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../photo_list_test.h"
#include "blanking/photo_catalogue.h"
#include "blanking/photo_names.h"

namespace {

class PhotoCatalogueTest : public app_test::PhotoListTest {
protected:
    std::vector<std::string> catalogue() const {
        std::vector<std::string> names;
        for (int slot = 0; slot < app.photo_count; ++slot) names.emplace_back(app.photo_names[slot]);
        return names;
    }

    // Every slot past photo_count is empty to its last byte.
    bool rest_is_zero() const {
        for (int slot = app.photo_count; slot < MAX_PHOTOS; ++slot) {
            // Looking at the whole slot, not just its first character, also finds the tail of an
            // old name left behind a terminator.
            if (std::any_of(std::begin(app.photo_names[slot]), std::end(app.photo_names[slot]),
                            [](char c) { return c != 0; })) {
                return false;
            }
        }
        return true;
    }

    LRESULT items() const { return SendMessage(list, LB_GETCOUNT, 0, 0); }
    std::string item_text(int item) const {
        // Zeroed first, so that an item the list cannot give reads as an empty string.
        char text[TEXT_SIZE] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        return text;
    }
    LRESULT item_data(int item) const { return SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0); }
    LRESULT selection() const { return SendMessage(list, LB_GETCURSEL, 0, 0); }

    // Each item shows the display name of the catalogue entry its data names, and every
    // entry appears exactly once.
    void expect_items_match_catalogue() const {
        // With as many items as entries, data in range and no entry seen twice, no entry can be
        // missing either.
        ASSERT_EQ(items(), app.photo_count);
        std::vector<bool> seen(static_cast<std::size_t>(app.photo_count), false);
        for (int item = 0; item < items(); ++item) {
            const LRESULT data = item_data(item);
            // These two must stop the helper, not just report, because data indexes seen below; an
            // LB_ERR of -1 ends here.
            ASSERT_GE(data, 0) << "item " << item;
            ASSERT_LT(data, app.photo_count) << "item " << item;
            EXPECT_FALSE(seen[static_cast<std::size_t>(data)]) << "entry " << data << " listed twice";
            seen[static_cast<std::size_t>(data)] = true;
            char display[DISPLAY_NAME_SIZE];
            photo_display_name(static_cast<int>(data), display);
            EXPECT_EQ(item_text(item), display) << "item " << item;
        }
    }
};

TEST_F(PhotoCatalogueTest, StoresThePhotoFilesInSortedOrder) {
    // Made out of order and in mixed case: the slots must come out sorted and in capitals, with
    // "(" before the letters. The last three names have another extension or none.
    for (const char* name : {"city2612.imj", "Beach.IMJ", "abc001.Imj", "ALPS.IMJ", "PH_01~1.IMJ", "(1).IMJ",
                             "notes.txt", "PHOTO.IMG", "NOEXT"}) {
        make_file(name);
    }
    std::filesystem::create_directory(program / "SUB.IMJ");  // directories are not listed
    fill_photo_catalogue(dialog);

    EXPECT_EQ(catalogue(), (std::vector<std::string>{"(1).IMJ", "ABC001.IMJ", "ALPS.IMJ", "BEACH.IMJ", "CITY2612.IMJ",
                                                     "PH_01~1.IMJ"}));
    EXPECT_TRUE(rest_is_zero());
    expect_items_match_catalogue();
}

// A photo nobody may write (copied from a CD, say) is a photo all the same.
TEST_F(PhotoCatalogueTest, ListsReadOnlyPhotosToo) {
    for (const char* name : {"A001.IMJ", "B002.IMJ", "C003.IMJ"}) make_file(name);
    // Neither mode has a write bit; 0444 lets everybody read, 0400 the owner alone.
    std::filesystem::permissions(program / "B002.IMJ", std::filesystem::perms(0444));
    std::filesystem::permissions(program / "C003.IMJ", std::filesystem::perms(0400));
    fill_photo_catalogue(dialog);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A001.IMJ", "B002.IMJ", "C003.IMJ"}));
    expect_items_match_catalogue();
}

// Host names that are not DOS names never reach the catalogue, and leave no gaps.
TEST_F(PhotoCatalogueTest, LeavesOutNamesThatAreNotOf83Form) {
    // In turn: a long base name, one of nine characters (one too many), two dots, a four-letter
    // extension, no base name, and a space. ZEBRA sorts last and must still land in slot 1, right
    // behind GOOD.
    for (const char* name :
         {"LongPhotoName.IMJ", "ABCDEFGHI.IMJ", "A.B.IMJ", "photo.imjx", ".IMJ", "A B.IMJ", "GOOD.IMJ", "ZEBRA.IMJ"}) {
        make_file(name);
    }
    fill_photo_catalogue(dialog);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"GOOD.IMJ", "ZEBRA.IMJ"}));
    EXPECT_TRUE(rest_is_zero());
    expect_items_match_catalogue();
}

// A list that hands back texts no slot can hold: they are skipped, the rest stay gapless.
WNDPROC list_proc;
// Keyed by the text the program adds; the value is what the list stores instead. The strings live
// as long as the program, so the pointer passed on stays valid.
const std::map<std::string, std::string> kReplaced = {
    {"B.IMJ", "BBBBBBBBB.IMJ"},                 // 13 characters
    {"D.IMJ", std::string(200, 'D') + ".IMJ"},  // longer than any text buffer
    {"F.IMJ", ""},
};

LRESULT CALLBACK planting_list(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null lParam has to be ruled out before find, which builds a std::string from the pointer.
    if (message == LB_ADDSTRING && lParam) {
        const auto it = kReplaced.find(reinterpret_cast<LPCSTR>(lParam));
        if (it != kReplaced.end()) {
            return CallWindowProc(list_proc, hwnd, message, wParam, reinterpret_cast<LPARAM>(it->second.c_str()));
        }
    }
    // Everything else goes through unchanged, display names included, as no key begins with "Photo
    // - ".
    return CallWindowProc(list_proc, hwnd, message, wParam, lParam);
}

TEST_F(PhotoCatalogueTest, SkipsListedTextsThatDoNotFitASlot) {
    // ABCDEFGH.IMJ, at 12 characters the longest 8.3 name with this extension, must be kept, while
    // the 13 characters planted for B.IMJ must not.
    for (const char* name : {"A.IMJ", "B.IMJ", "C.IMJ", "D.IMJ", "E.IMJ", "F.IMJ", "ABCDEFGH.IMJ"}) make_file(name);
    list_proc = SetWindowProc(list, planting_list);
    fill_photo_catalogue(dialog);
    // The list gets its own procedure back before the checks read it.
    SetWindowProc(list, list_proc);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A.IMJ", "ABCDEFGH.IMJ", "C.IMJ", "E.IMJ"}));
    EXPECT_TRUE(rest_is_zero());
    expect_items_match_catalogue();
}

// Display names sort otherwise than file names: BEACH shows as "Photo - CH.", ALPS as
// "Photo - S.I", and two names share "Photo - 001".
TEST_F(PhotoCatalogueTest, ItemDataGivesTheCatalogueIndex) {
    // The display name shows the fourth to sixth characters of these file names: "001" from
    // ABC001.IMJ, "CH." from BEACH.IMJ, "S.I" from ALPS.IMJ.
    for (const char* name : {"BEACH.IMJ", "ALPS.IMJ", "XYZ001.IMJ", "ABC001.IMJ", "MMM000.IMJ"}) make_file(name);
    fill_photo_catalogue(dialog);
    ASSERT_EQ(catalogue(),
              (std::vector<std::string>{"ABC001.IMJ", "ALPS.IMJ", "BEACH.IMJ", "MMM000.IMJ", "XYZ001.IMJ"}));
    ASSERT_EQ(items(), 5);
    // MMM000 is in slot 3 but its "000" sorts first. Items 1 and 2 both read "Photo - 001", so
    // their order is left open here and only the check at the end covers them.
    EXPECT_EQ(item_text(0), "Photo - 000");
    EXPECT_EQ(item_data(0), 3);
    EXPECT_EQ(item_text(3), "Photo - CH.");
    EXPECT_EQ(item_data(3), 2);
    EXPECT_EQ(item_text(4), "Photo - S.I");
    EXPECT_EQ(item_data(4), 1);
    expect_items_match_catalogue();
}

TEST_F(PhotoCatalogueTest, SelectsTheItemWhoseDataIsPhotoIndex) {
    for (const char* name : {"BEACH.IMJ", "ALPS.IMJ", "CITY.IMJ"}) make_file(name);
    // List order: "Photo - CH." (BEACH, 1), "Photo - S.I" (ALPS, 0), "Photo - Y.I" (CITY, 2).
    const struct {
        std::int16_t photo_index;
        LRESULT item;
    } cases[] = {{0, 1}, {1, 0}, {2, 2}, {3, LB_ERR}, {-1, LB_ERR}, {5000, LB_ERR}};
    // The list is filled again for each case, so a selection left from the one before would show:
    // index 2 selects item 2, then index 3, one past the last slot, must select nothing.
    for (const auto& c : cases) {
        app.photo_index = c.photo_index;
        fill_photo_catalogue(dialog);
        EXPECT_EQ(selection(), c.item) << "photo_index " << c.photo_index;
        if (c.item != LB_ERR) {
            EXPECT_EQ(item_data(static_cast<int>(c.item)), c.photo_index);
        }
        EXPECT_EQ(app.photo_index, c.photo_index) << "filling the catalogue leaves the setting alone";
    }
}

TEST_F(PhotoCatalogueTest, StoresTheFirst1000Of1200) {
    // Adding 10000 and cutting the first digit pads to four: 7 gives "10007", then P0007.IMJ.
    // Counting down makes the files in reverse, so the thousand kept must be the first by name,
    // not by creation.
    for (int i = 1199; i >= 0; --i) make_file("P" + std::to_string(10000 + i).substr(1) + ".IMJ");
    app.photo_index = 999;
    fill_photo_catalogue(dialog);
    ASSERT_EQ(app.photo_count, 1000);
    EXPECT_STREQ(app.photo_names[0], "P0000.IMJ");
    EXPECT_STREQ(app.photo_names[999], "P0999.IMJ");
    EXPECT_EQ(items(), 1000);
    // Ten stored names, P0099, P0199 and so on to P0999, share this text, the last in sorted
    // order.
    EXPECT_EQ(item_text(999), "Photo - 99.");
    ASSERT_NE(selection(), LB_ERR);
    // Entry 999 may be any of the ten items that look alike, so the selection is checked by its
    // data and not by its position.
    EXPECT_EQ(item_data(static_cast<int>(selection())), 999);
    expect_items_match_catalogue();
}

TEST_F(PhotoCatalogueTest, EmptyDirectoryGivesAnEmptyCatalogue) {
    // The directory holds a file, but none that matches; photo_index 0 then has no item to select.
    make_file("README.TXT");
    app.photo_index = 0;
    fill_photo_catalogue(dialog);
    EXPECT_EQ(app.photo_count, 0);
    EXPECT_TRUE(rest_is_zero());
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(selection(), LB_ERR);
}

// Filling again (the directory changed, or could not be listed) leaves nothing behind.
TEST_F(PhotoCatalogueTest, FillingAgainReplacesTheWholeCatalogue) {
    for (const char* name : {"A.IMJ", "B.IMJ", "C.IMJ"}) make_file(name);
    fill_photo_catalogue(dialog);
    ASSERT_EQ(app.photo_count, 3);

    std::filesystem::remove(program / "B.IMJ");
    std::filesystem::remove(program / "C.IMJ");
    fill_photo_catalogue(dialog);
    EXPECT_EQ(catalogue(), std::vector<std::string>{"A.IMJ"});
    EXPECT_TRUE(rest_is_zero());
    EXPECT_EQ(items(), 1);

    // One photo is still in the catalogue at this point, so a fill that gave up early on the
    // missing directory would leave it there.
    lstrcpy(app.program_dir, "C:\\VMR\\NOWHERE\\");
    fill_photo_catalogue(dialog);
    EXPECT_EQ(app.photo_count, 0);
    EXPECT_TRUE(rest_is_zero());
    EXPECT_EQ(items(), 0);
}

// A program directory so deep that "*.IMJ" no longer fits the pattern buffer lists nothing
// rather than some shortened pattern.
TEST_F(PhotoCatalogueTest, PatternThatDoesNotFitListsNothing) {
    make_file("A.IMJ");
    std::string dir = "C:\\VMR\\";
    while (dir.size() < 139) dir += 'X';
    // lstrcpy checks no length, so program_dir must have room for the 140 characters and the
    // terminator.
    lstrcpy(app.program_dir, (dir + "\\").c_str());  // 140 characters: 145 with the pattern
    fill_photo_catalogue(dialog);
    EXPECT_EQ(app.photo_count, 0);
    EXPECT_EQ(items(), 0);
}

TEST_F(PhotoCatalogueTest, ListingMakesProgramDirTheCurrentDirectory) {
    std::filesystem::create_directory(program / "PHOTOS");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // directory is listed.
    std::ofstream(program / "PHOTOS" / "A.IMJ") << "x";
    lstrcpy(app.program_dir, "C:\\VMR\\PHOTOS\\");
    fill_photo_catalogue(dialog);
    EXPECT_EQ(catalogue(), std::vector<std::string>{"A.IMJ"});
    // The current directory is reported without the closing backslash that program_dir carries.
    EXPECT_EQ(win16::current_dos_dir(), "C:\\VMR\\PHOTOS");
}

}  // namespace
