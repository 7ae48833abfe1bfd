// DefWindowProc's defaults: closing, Alt+F4, the system menu by key and mouse, moving by
// the caption and by keys, minimising to an icon slot and restoring with a double-click.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

class DefaultProc : public UserTest {
protected:
    // Each test starts with W shown at 100, 100 to 300, 250; the coordinates used below are worked
    // out from that rectangle. The pump delivers the messages of showing it before a test opens
    // its log.
    void SetUp() override {
        UserTest::SetUp();
        w = make_top("W", 100, 100, 200, 150);
        ShowWindow(w, SW_SHOWNORMAL);
        pump();
    }
    RECT rect_of(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    HWND w;
};

TEST_F(DefaultProc, CloseDestroysAndAltF4AsksForClose) {
    MessageLog log;
    log.only({w});
    log.ignore({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_ACTIVATEAPP, WM_NCDESTROY, WM_SETCURSOR});
    // The second argument marks the key as typed with Alt. That makes it a WM_SYSKEYDOWN, which
    // the default procedure turns into SC_CLOSE, then WM_CLOSE, and finally the destruction of the
    // window.
    inject_input(key_down(VK_F4, true));
    pump();
    expect_sequence(log,
                    {{w, WM_SYSKEYDOWN, kPosted | kWParam, VK_F4},
                     {w, WM_SYSCOMMAND, kSent | kWParam, SC_CLOSE},
                     {w, WM_CLOSE},
                     {w, WM_DESTROY}},
                    "Alt+F4");
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(DefaultProc, SetTextAndGetTextGoThroughTheMessages) {
    MessageLog log;
    log.only({w});
    log.ignore({WM_NCPAINT});
    SetWindowText(w, "New");
    // Eight bytes hold "New" and its terminator with room to spare. The size is also what
    // WM_GETTEXT must carry as its wParam in the log below.
    char buffer[8];
    GetWindowText(w, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "New");
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 3);
    expect_sequence(log, {{w, WM_SETTEXT}, {w, WM_GETTEXT, kSent | kWParam, 8}, {w, WM_GETTEXTLENGTH}}, "window text");
}

TEST_F(DefaultProc, AltSpaceOpensTheSystemMenuAndItsLettersChoose) {
    // Alt+Space opens the menu and Alt is let go before the letter, so N reaches the menu as a
    // plain key and chooses Minimize.
    run_loop_with({key_down(VK_SPACE, true), key_up(VK_SPACE, true), key_up(VK_MENU), key_down('N'), key_up('N')});
    EXPECT_TRUE(IsIconic(w));
    // An open menu counts as a top-level window, so a count of one means that only W is left.
    EXPECT_EQ(inspect::top_level_windows().size(), 1u) << "the pop-up is gone";
    RECT r = rect_of(w);
    EXPECT_EQ(r.bottom, 480) << "an icon slot at the foot of the screen";
    EXPECT_FALSE(GetFocus()) << "a minimised window keeps no focus";
}

TEST_F(DefaultProc, SystemMenuArrowsAndEnterAndEscape) {
    // Restore is greyed on a normal window: the first item chosen by the arrows is Move.
    run_loop_with({key_down(VK_SPACE, true), key_up(VK_SPACE, true), key_down(VK_ESCAPE), key_down(VK_SPACE, true),
                   key_down(VK_DOWN), key_down(VK_DOWN), key_down(VK_DOWN), key_down(VK_RETURN)});
    EXPECT_FALSE(IsWindow(w)) << "Move, Minimize, Close: Enter on Close";
}

TEST_F(DefaultProc, SystemMenuByTheMouse) {
    // A press on the system box opens it; the release leaves it open; a click on an item
    // chooses it. The items start one pixel below the pop-up's top, 18 pixels each.
    const RECT box_screen{101, 101, 119, 119};
    // The pop-up's top is at 120, just under the box. The second click is at 120 + 1 + 36 + 9 =
    // 166, the middle of the third row (157 to 174), which is Minimize after Restore and Move.
    run_loop_with({button_down(box_screen.left + 5, box_screen.top + 5),
                   button_up(box_screen.left + 5, box_screen.top + 5),
                   button_down(box_screen.left + 10, 120 + 1 + 18 * 2 + 9),
                   button_up(box_screen.left + 10, 120 + 1 + 18 * 2 + 9)});
    EXPECT_TRUE(IsIconic(w));
}

TEST_F(DefaultProc, ClickOutsideTheSystemMenuDismissesIt) {
    // The point 500, 400 lies outside both the menu and W, so the press can only dismiss the menu
    // and chooses no command.
    run_loop_with({key_down(VK_SPACE, true), button_down(500, 400), button_up(500, 400)});
    EXPECT_TRUE(IsWindow(w));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(inspect::top_level_windows().size(), 1u);
}

// While the caption is dragged an outline follows the pointer and the window stays; it goes
// where the outline is when the button is let go, with one WM_MOVE.
TEST_F(DefaultProc, DraggingTheCaptionShowsAnOutlineAndMovesTheWindowOnRelease) {
    MessageLog log;
    log.only({w});
    log.ignore({WM_NCHITTEST, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCMOUSEMOVE, WM_MOUSEMOVE});
    std::vector<std::optional<RECT>> outlines;
    std::vector<RECT> rects;
    // Outline and window rectangle are taken together, so that each entry of the two lists
    // describes the same moment of the drag.
    const auto look = [&] {
        outlines.push_back(inspect::drag_outline());
        rects.push_back(rect_of(w));
    };
    // Each event is a step of its own, with looks queued between them, because the state in the
    // middle of the drag is what is tested. Handing over all the input at once would leave only
    // the final state to see.
    host.then([] { inject_input(button_down(150, 110)); });
    host.then([] { inject_input(mouse_move(170, 130)); });
    host.then(look);
    host.then([] { inject_input(mouse_move(180, 125)); });
    host.then(look);
    host.then([] { inject_input(button_up(180, 125)); });
    host.then(look);
    // The last step ends run_loop; the checks below run after it has returned.
    host.then([] { PostQuitMessage(0); });
    run_loop();
    ASSERT_EQ(outlines.size(), 3u);
    // The first two outlines must exist before they are dereferenced below.
    ASSERT_TRUE(outlines[0] && outlines[1]);
    // The press was at 150, 110 and the first move went to 170, 130. The outline is therefore the
    // window's 100, 100 shifted by 20, 20. The second move, to 180, 125, is again measured from
    // the press and gives 130, 115.
    EXPECT_EQ(outlines[0]->left, 120);
    EXPECT_EQ(outlines[0]->top, 120);
    EXPECT_EQ(outlines[1]->left, 130);
    EXPECT_EQ(outlines[1]->bottom, 115 + 150);
    EXPECT_EQ(rects[1].left, 100) << "the window stays while the outline moves";
    EXPECT_FALSE(outlines[2]) << "the outline goes with the release";
    RECT r = rect_of(w);
    EXPECT_EQ(r.left, 130);  // moved by the pointer's 30, 15
    EXPECT_EQ(r.top, 115);
    EXPECT_EQ(r.right - r.left, 200);
    // SC_MOVE carries the hit code HTCAPTION in its low bits, which tells a mouse move from one
    // begun in the menu. WM_MOVE reports the client area's origin and not the window's: 130 + 1
    // across and 115 + 20 down.
    expect_sequence(log,
                    {{w, WM_NCLBUTTONDOWN, kPosted | kWParam, HTCAPTION},
                     {w, WM_SYSCOMMAND, kSent | kWParam, SC_MOVE | HTCAPTION},
                     {w, WM_MOVE, kSent | kLParam, 0, lparam(131, 135)}},
                    "moving by the caption");
    EXPECT_FALSE(GetCapture());
}

TEST_F(DefaultProc, KeyboardMoveAndEscapePutsItBack) {
    // An arrow key moves by 8 pixels: two Rights take the left edge from 100 to 116, one Down
    // takes the top from 100 to 108, and Enter keeps the result.
    run_loop_with({key_down(VK_SPACE, true), key_down('M'), key_down(VK_RIGHT), key_down(VK_RIGHT), key_down(VK_DOWN),
                   key_down(VK_RETURN)});
    RECT r = rect_of(w);
    EXPECT_EQ(r.left, 116);
    EXPECT_EQ(r.top, 108);
    // Left would bring the edge to 108; Escape gives up the move, so 116 from the first half must
    // still stand.
    run_loop_with({key_down(VK_SPACE, true), key_down('M'), key_down(VK_LEFT), key_down(VK_ESCAPE)});
    r = rect_of(w);
    EXPECT_EQ(r.left, 116);
}

// A click on an icon opens its system menu at the release; a second click on the icon after
// the double-click time only closes it; a drag moves the icon and opens nothing.
TEST_F(DefaultProc, AClickOnTheIconOpensItsSystemMenuAndADragMovesIt) {
    ShowWindow(w, SW_MINIMIZE);
    pump();
    const RECT icon = rect_of(w);
    const int x = icon.left + 10;
    const int y = icon.top + 10;
    std::vector<std::size_t> windows_seen;
    // Counting top-level windows shows whether the menu is open: one is the icon alone, two is the
    // icon with its menu.
    const auto look = [&] { windows_seen.push_back(inspect::top_level_windows().size()); };
    host.then([=] { inject_input(button_down(x, y)); });
    host.then(look);
    host.then([=] { inject_input(button_up(x, y)); });
    host.then(look);
    host.then([=] {
        // The virtual clock passes the double-click time, so this press at the same point does not
        // pair with the first one and restore the window.
        advance_virtual_clock(GetDoubleClickTime() + 100);
        inject_input(button_down(x, y));
    });
    host.then([=] { inject_input(button_up(x, y)); });
    host.then(look);
    host.then([] { PostQuitMessage(0); });
    run_loop();
    ASSERT_EQ(windows_seen.size(), 3u);
    EXPECT_EQ(windows_seen[0], 1u) << "nothing opens while the button is down";
    EXPECT_EQ(windows_seen[1], 2u) << "the system menu opens at the release";
    EXPECT_EQ(windows_seen[2], 1u) << "a late second click closes the menu";
    EXPECT_TRUE(IsIconic(w)) << "and does not restore";

    // The clock is moved on again, so that the press that starts the drag is not taken as the
    // second half of a double-click.
    advance_virtual_clock(GetDoubleClickTime() + 100);
    run_loop_with({button_down(x, y), mouse_move(x + 40, y - 100), button_up(x + 40, y - 100)});
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(rect_of(w).left, icon.left + 40) << "the icon moved";
    EXPECT_EQ(inspect::top_level_windows().size(), 1u) << "no menu after a drag";
}

TEST_F(DefaultProc, MinimiseBoxAndDoubleClickOnTheIconRestores) {
    // The normal rectangle is kept before minimising, to compare with what restoring brings back.
    RECT normal = rect_of(w);
    // The minimise box is the caption's last 18 pixels.
    run_loop_with({button_down(290, 110), button_up(290, 110)});
    ASSERT_TRUE(IsIconic(w));
    auto info = inspect::window(w);
    EXPECT_TRUE(info->minimized);
    RECT icon = rect_of(w);
    int x = icon.left + 10;
    int y = icon.top + 10;
    // No time passes on the virtual clock between these two clicks at one point, so they make a
    // double-click.
    run_loop_with({button_down(x, y), button_up(x, y), button_down(x, y), button_up(x, y)});
    EXPECT_FALSE(IsIconic(w));
    RECT back = rect_of(w);
    EXPECT_EQ(back.left, normal.left);
    EXPECT_EQ(back.bottom, normal.bottom);
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(DefaultProc, SecondMinimisedWindowTakesTheNextSlot) {
    HWND v = make_top("V", 300, 100, 100, 100);
    ShowWindow(v, SW_SHOWNORMAL);
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(v, SW_MINIMIZE);
    RECT a = rect_of(w);
    RECT b = rect_of(v);
    EXPECT_EQ(a.top, b.top);
    EXPECT_GT(b.left, a.left);
    // Restoring w empties the first slot while v still sits in the second. The new window u must
    // take the first one, and not the place after v.
    ShowWindow(w, SW_RESTORE);
    HWND u = make_top("U");
    ShowWindow(u, SW_SHOWMINIMIZED);
    EXPECT_EQ(rect_of(u).left, a.left) << "the freed slot is used again";
}

TEST_F(DefaultProc, WmActivateDefaultFocusesTheWindowButNotWhenMinimised) {
    HWND v = make_top("V", 300, 100, 100, 100);
    ShowWindow(v, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), v);
    // SW_SHOWMINIMIZED activates the window as it minimises it, so w becomes active and v loses
    // the focus, but an icon does not take it.
    ShowWindow(w, SW_SHOWMINIMIZED);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_FALSE(GetFocus());
    // With no focus window, the key goes to the active window as a system key, and that is how the
    // icon comes to hear of Enter.
    inject_input(key_down(VK_RETURN));
    pump();
    EXPECT_FALSE(IsIconic(w)) << "Enter on an active icon restores it (a system key without focus)";
}

}  // namespace
}  // namespace win16::user::testing
