// Finding an instance's resources by name, without regard to case, and by integer id.
#include <gtest/gtest.h>

#include <windows.h>

#include "win16/resources.h"
#include "win16/runtime.h"

#include <string>

namespace {

// Both menus share these items, so only the address of the menu found tells them apart.
const MenuItemResource kItems[] = {{"&Quit", 100, 0, {}}};
// An entry is known by its name, with id 0, or by its number, with a null name. The dialogs below
// are laid out the same way, one of each kind.
const MenuResource kMenus[] = {{{"main_menu", 0}, kItems}, {{nullptr, 7}, kItems}};
const DialogResource kDialogs[] = {
    {{"SETTINGS_BOX", 0}, WS_CHILD, 0, 0, 10, 10, "", nullptr, nullptr, nullptr, 0, {}},
    {{nullptr, 300}, WS_POPUP, 0, 0, 20, 20, "Numbered", nullptr, nullptr, nullptr, 0, {}},
};
const BYTE kBits[4] = {};
const IconResource kIcons[] = {{{"ico_quiln", 0}, 32, 32, 4, {}, kBits, kBits}};
// There are two entries so that finding bm_warn1 proves the search goes on past the first.
const BitmapResource kBitmaps[] = {{{"bm_loading", 0}, kBits}, {{"bm_warn1", 0}, kBits}};
const ResourceTable kTable = {kMenus, kDialogs, kIcons, kBitmaps};
// Holds the same bitmaps as kTable but no dialogs, menus or icons. A dialog lookup that misses
// while a bitmap lookup succeeds therefore shows that this table answered.
const ResourceTable kOtherTable = {{}, {}, {}, kBitmaps};

// Plain numbers serve as handles here: no program is loaded for them, and they have a table only
// while one is registered.
const HINSTANCE kInstance = HINSTANCE(WORD{0x1230});
const HINSTANCE kOther = HINSTANCE(WORD{0x4560});

class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override { win16::register_resources(kInstance, &kTable); }
    // Registrations outlast a test, so both handles are cleared, even where a test used only one.
    // MissingGivesNull needs kOther to have no table.
    void TearDown() override {
        win16::register_resources(kInstance, nullptr);
        win16::register_resources(kOther, nullptr);
    }
};

TEST_F(ResourceLookup, ByNameWithoutRegardToCase) {
    // Addresses are compared, so a lookup has to return the table's own entry and not a copy of
    // it.
    EXPECT_EQ(win16::find_dialog(kInstance, "SETTINGS_BOX"), &kDialogs[0]);
    EXPECT_EQ(win16::find_dialog(kInstance, "settings_box"), &kDialogs[0]);
    EXPECT_EQ(win16::find_menu(kInstance, "Main_Menu"), &kMenus[0]);
    EXPECT_EQ(win16::find_icon(kInstance, "ICO_QUILN"), &kIcons[0]);
    EXPECT_EQ(win16::find_bitmap(kInstance, "bm_warn1"), &kBitmaps[1]);
    EXPECT_EQ(win16::find_bitmap(kInstance, "BM_LOADING"), &kBitmaps[0]);
}

TEST_F(ResourceLookup, ByIntegerId) {
    EXPECT_EQ(win16::find_dialog(kInstance, MAKEINTRESOURCE(300)), &kDialogs[1]);
    EXPECT_EQ(win16::find_menu(kInstance, MAKEINTRESOURCE(7)), &kMenus[1]);
    // "#300" names id 300, as Windows reads it.
    EXPECT_EQ(win16::find_dialog(kInstance, "#300"), &kDialogs[1]);
    // An id never matches a named resource, nor a name a numbered one.
    EXPECT_EQ(win16::find_dialog(kInstance, MAKEINTRESOURCE(301)), nullptr);
    // Without the '#' the digits are an ordinary name, and the dialog numbered 300 has no name to
    // compare.
    EXPECT_EQ(win16::find_dialog(kInstance, "300"), nullptr);
}

TEST_F(ResourceLookup, MissingGivesNull) {
    // SETTINGS_BOXX and SETTINGS are one letter too long and a part too short, so only a whole
    // name may match. Id 0 must not find the named entries, which hold 0 as their id. "#99999" is
    // above 65535, the largest 16-bit id, and "#12x" has a letter after its digits.
    const struct {
        HINSTANCE instance;
        LPCSTR name;
    } cases[] = {
        {kInstance, "no_such"},   {kInstance, "SETTINGS_BOXX"},    {kInstance, "SETTINGS"},
        {kInstance, nullptr},     {kInstance, MAKEINTRESOURCE(0)}, {kInstance, "#"},
        {kInstance, "#12x"},      {kInstance, "#99999"},           {HINSTANCE(), "SETTINGS_BOX"},
        {kOther, "SETTINGS_BOX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win16::find_dialog(c.instance, c.name), nullptr);
        EXPECT_EQ(win16::find_menu(c.instance, c.name), nullptr);
        EXPECT_EQ(win16::find_icon(c.instance, c.name), nullptr);
    }
    // Each kind is looked up in its own list.
    EXPECT_EQ(win16::find_menu(kInstance, "SETTINGS_BOX"), nullptr);
    EXPECT_EQ(win16::find_bitmap(kInstance, "ico_quiln"), nullptr);
}

TEST_F(ResourceLookup, EachInstanceHasItsOwnTable) {
    win16::register_resources(kOther, &kOtherTable);
    EXPECT_EQ(win16::resources_of(kOther), &kOtherTable);
    EXPECT_EQ(win16::find_dialog(kOther, "SETTINGS_BOX"), nullptr);
    // The same address as through kInstance, because both tables refer to kBitmaps.
    EXPECT_EQ(win16::find_bitmap(kOther, "bm_warn1"), &kBitmaps[1]);
    EXPECT_EQ(win16::find_dialog(kInstance, "SETTINGS_BOX"), &kDialogs[0]);

    // Registering again replaces; nullptr takes the table away.
    win16::register_resources(kInstance, &kOtherTable);
    // The dialog of kTable is gone, so the second registration is not merged with the first.
    EXPECT_EQ(win16::find_dialog(kInstance, "SETTINGS_BOX"), nullptr);
    win16::register_resources(kInstance, nullptr);
    EXPECT_EQ(win16::resources_of(kInstance), nullptr);
    EXPECT_EQ(win16::find_bitmap(kInstance, "bm_warn1"), nullptr);
}

}  // namespace

namespace {

// The loaded program's instance finds the table its image carries, with nothing registered.
TEST(ProgramInstance, LoadedProgramCarriesItsTable) {
    const ProgramImage image{"RESTEST", "Resource test", "RESTEST.EXE", nullptr, 0, nullptr, 0, &kTable, nullptr};
    HINSTANCE instance;
    std::string error;
    // Stops the test on failure, since each check below depends on the handle that loading fills
    // in.
    ASSERT_TRUE(win16::load_program(image, &instance, &error)) << error;
    EXPECT_EQ(win16::resources_of(instance), &kTable);
    EXPECT_EQ(win16::find_dialog(instance, "settings_box"), &kDialogs[0]);
    EXPECT_EQ(win16::find_bitmap(instance, "BM_WARN1"), &kBitmaps[1]);
    // Another instance does not see the program's resources.
    EXPECT_EQ(win16::find_dialog(kOther, "settings_box"), nullptr);
    // A table registered for the instance (a test's) comes first.
    win16::register_resources(instance, &kOtherTable);
    EXPECT_EQ(win16::find_dialog(instance, "settings_box"), nullptr);
    // The registered table goes before the program is unloaded; left in place, it could still
    // answer for the handle in the last check.
    win16::register_resources(instance, nullptr);
    win16::unload_program();
    EXPECT_EQ(win16::resources_of(instance), nullptr);
}

}  // namespace
