// Menus as objects: LoadMenu from a module's resources, the item functions, bad handles,
// the count of live menus, and the menu bar a window of a class with a menu gets.
#include "menu_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

using MenuObjects = MenuTest;

TEST_F(MenuObjects, LoadMenuBuildsTheBarAndItsPopUp) {
    HMENU bar = LoadMenu(kMenuInstance, "MENU");  // names compare without regard to case
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    // The bar's one entry is a pop-up. Its id comes back as -1, which keeps it apart from the
    // separator checked below, whose id is 0.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a pop-up has no command";
    HMENU help = GetSubMenu(bar, 0);
    ASSERT_TRUE(help);
    EXPECT_EQ(GetMenuItemCount(help), 6);
    // Five commands and a separator, in item order. The 0 at index 4 is the separator's id, which
    // is why the next check asks for that position by MF_BYPOSITION: an id of 0 would not name it
    // clearly.
    const UINT ids[] = {300, 301, 302, 303, 0, 400};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(help, i), ids[i]) << "item " << i;
    EXPECT_EQ(GetMenuState(help, 4, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // For an entry that opens a pop-up, GetMenuState puts the number of items in the high byte and
    // the flags in the low byte. Six items give 0x06 there, and the shift by 8 leaves 6.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) >> 8, 6u) << "a pop-up tells its item count";
    EXPECT_FALSE(GetSubMenu(help, 0)) << "a command has no pop-up";
    // Positions run from 0 to 5, so 6 is the first one past the end and must give the failure
    // value.
    EXPECT_EQ(GetMenuItemID(help, 6), static_cast<UINT>(-1));
    DestroyMenu(bar);
}

TEST_F(MenuObjects, MissingMenusAndBadHandlesGiveTheFailureValues) {
    EXPECT_FALSE(LoadMenu(kMenuInstance, "nothing"));
    EXPECT_FALSE(LoadMenu(HINSTANCE(WORD{0x7770}), "menu")) << "an instance without resources";
    const HMENU bad = HMENU(WORD{0x7777});
    EXPECT_FALSE(DestroyMenu(bad));
    EXPECT_FALSE(DestroyMenu(HMENU{}));
    EXPECT_EQ(GetMenuItemCount(bad), -1);
    EXPECT_FALSE(GetSubMenu(bad, 0));
    EXPECT_EQ(GetMenuItemID(bad, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(bad, 300, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(EnableMenuItem(bad, 300, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bad, 300, MF_CHECKED), -1);
    HMENU bar = LoadMenu(kMenuInstance, "menu");
    // From here the handle is good and the item is what is missing, so -1 has to cover both cases.
    // The bar holds one entry, at position 0, which puts position 7 past its end.
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1) << "no such command";
    EXPECT_EQ(GetMenuState(bar, 7, MF_BYPOSITION), static_cast<UINT>(-1)) << "no such position";
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(DestroyMenu(bar)) << "a destroyed menu is no longer a menu";
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(MenuObjects, EnableAndCheckFindCommandsInThePopUpsAndReturnThePreviousState) {
    HMENU bar = LoadMenu(kMenuInstance, "two");
    HMENU file = GetSubMenu(bar, 0);
    // The return value is the state before the call, so the calls form a chain: the first reports
    // the greyed state from the resource, the second the enabled state the first one set.
    // Reordering them changes the expected values.
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_ENABLED), static_cast<BOOL>(MF_GRAYED)) << "Open starts greyed";
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    // Masking with both bits and comparing with MF_GRAYED alone also proves that MF_DISABLED is
    // clear.
    EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED);
    // A position counts within the menu that is passed, so this call needs the pop-up itself. The
    // calls by command may name the bar and are looked up in its pop-ups.
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_DISABLED, MF_DISABLED) << "Exit, by position above";
    EXPECT_EQ(CheckMenuItem(bar, 400, MF_CHECKED), static_cast<BOOL>(MF_UNCHECKED)) << "About, in the second pop-up";
    EXPECT_EQ(CheckMenuItem(bar, 400, MF_UNCHECKED), static_cast<BOOL>(MF_CHECKED));
    DestroyMenu(bar);
}

TEST_F(MenuObjects, DestroyingMenusAndWindowsBalancesTheCount) {
    // The checks are relative to this count, so menus that exist before the test do not disturb
    // them.
    const std::size_t before = win16::live_menus();
    HMENU bar = LoadMenu(kMenuInstance, "two");
    EXPECT_EQ(win16::live_menus(), before + 3) << "the bar and its two pop-ups";
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(win16::live_menus(), before) << "a menu goes with its pop-ups";

    HWND w = make_menu_window("help");
    EXPECT_EQ(win16::live_menus(), before + 2) << "the class menu of a new window";
    HMENU given = LoadMenu(kMenuInstance, "two");
    // The menu handed over here belongs to the window from now on, so the test does not destroy it
    // itself. The count is then 2 for the first window's bar and pop-up plus 3 for this bar and
    // its two pop-ups, which makes before + 5.
    HWND other = CreateWindow("rec", "Given", WS_OVERLAPPED, 0, 0, 200, 100, HWND{}, given, HINSTANCE{}, nullptr);
    EXPECT_EQ(GetMenu(other), given);
    EXPECT_EQ(win16::live_menus(), before + 5);
    DestroyWindow(w);
    DestroyWindow(other);
    EXPECT_EQ(win16::live_menus(), before) << "a window's menu goes with the window";
    EXPECT_FALSE(GetMenu(w));
}

TEST_F(MenuObjects, AClassMenuGivesTheWindowABarAboveItsClientArea) {
    HWND w = make_menu_window("help");
    HMENU bar = GetMenu(w);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 5), 400u);
    // The subtraction below holds because this window has the same outer size as the one with the
    // bar. The equal right edges confirm the width.
    HWND plain = make_top("Plain", 100, 100, 300, 200);
    RECT with_bar;
    RECT without;
    GetClientRect(w, &with_bar);
    GetClientRect(plain, &without);
    EXPECT_EQ(with_bar.right, without.right);
    EXPECT_EQ(with_bar.bottom, without.bottom - GetSystemMetrics(SM_CYMENU)) << "the bar takes its height";
    // CreateWindow uses one parameter for a menu or, with a child window, for its id. The id 5
    // must not come back as a menu handle.
    EXPECT_FALSE(GetMenu(make_child(w, 5, 0, 0, 10, 10))) << "a child's menu field is its id";

    // The outer size AdjustWindowRect gives for a client area with a bar is what CreateWindow
    // lays out again.
    RECT r{0, 0, 396, 324};
    // The client origin stays at 0, 0, so left and top become negative and the outer size has to
    // be taken as a difference. WS_CAPTION is spelled out here, while CreateWindow gives an
    // overlapped window its caption by itself.
    AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, TRUE);
    HWND sized = CreateWindow("help", "Sized", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, r.right - r.left,
                              r.bottom - r.top, HWND{}, HMENU{}, kMenuInstance, nullptr);
    RECT client;
    GetClientRect(sized, &client);
    EXPECT_EQ(client.right, 396);
    EXPECT_EQ(client.bottom, 324);
}

}  // namespace
}  // namespace win16::user::testing
