// Moving and sizing, subclassing, sibling order, and what inspection reports.
#include "user_fixture.h"

namespace win16::user::testing {
namespace {

// The empty subclass gives these tests a suite name of their own while they share the fixture's
// helpers.
class WindowState : public UserTest {};

TEST_F(WindowState, MoveWindowSendsMoveThenSize) {
    HWND w = make_top("w", 10, 10, 200, 150);
    ShowWindow(w, SW_SHOWNORMAL);
    pump();
    MessageLog log;
    log.only({w});
    log.ignore({WM_NCPAINT, WM_ERASEBKGND});
    // This call changes both place and size, the second call repeats it, and the third changes
    // only x, so the log should hold move, size, move.
    MoveWindow(w, 50, 60, 300, 100, TRUE);
    MoveWindow(w, 50, 60, 300, 100, TRUE);  // no change: no messages
    MoveWindow(w, 70, 60, 300, 100, FALSE);
    pump();
    // The coordinates are those of the client area. With the window at (50, 60) it starts at (51,
    // 80), which is 1 pixel in and 20 down, and 300 x 100 outside leaves 298 x 79 inside. WM_PAINT
    // is expected last and once, as a posted message.
    expect_sequence(log,
                    {{w, WM_MOVE, kSent | kLParam, 0, lparam(51, 80)},
                     {w, WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, lparam(298, 79)},
                     {w, WM_MOVE, kSent | kLParam, 0, lparam(71, 80)},
                     {w, WM_PAINT, kPosted}},
                    "MoveWindow");
    auto info = inspect::window(w);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->outer.left, 70);
    EXPECT_EQ(info->outer.right, 370);
    EXPECT_EQ(info->client_w, 298);
    EXPECT_EQ(info->client_h, 79);
}

TEST_F(WindowState, MovingAMinimisedWindowTakesEffectWhenRestored) {
    HWND w = make_top("w", 10, 10, 200, 150);
    ShowWindow(w, SW_SHOWMINIMIZED);
    // The new rectangle must not bring the icon back to a window. It becomes visible in
    // GetWindowRect after SW_RESTORE, where bottom is 100 + 90 = 190.
    MoveWindow(w, 100, 100, 120, 90, TRUE);
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 190);
}

LRESULT CALLBACK wrapping_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure is a plain function with no room for captured state, so the previous
// procedure is kept here. It must stay set while a window uses wrapping_proc, which calls it for
// each message but WM_USER.
WNDPROC original = nullptr;

LRESULT CALLBACK wrapping_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 7;
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

TEST_F(WindowState, SubclassedProcedureCanPassOnToTheOriginal) {
    // Sending 41 and getting 42 back shows that wrapping_proc passed on the message with its
    // wParam and returned the inner result. WM_USER gives 7 without reaching this layer.
    on(WM_USER + 1, [](HWND, UINT, WPARAM wp, LPARAM) { return std::optional<LRESULT>(wp + 1); });
    HWND w = make_top("w");
    original = SetWindowProc(w, wrapping_proc);
    ASSERT_TRUE(original);
    EXPECT_EQ(GetWindowProc(w), wrapping_proc);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 7);
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 41, 0), 42);
}

TEST_F(WindowState, ChildrenKeepCreationOrderUntilOneIsBroughtToTheTop) {
    HWND top = make_window("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = make_child(top, 1, 0, 0, 50, 50);
    HWND b = make_child(top, 2, 20, 20, 50, 50);
    HWND c = make_child(top, 3, 40, 40, 50, 50);
    // The children are read afresh at each call, so the same lambda shows the order before and
    // after a change.
    auto ids = [&] {
        std::vector<int> out;
        for (const auto& info : inspect::children(top)) out.push_back(info.id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), HWND{});
    // The children cover 0 to 50, 20 to 70 and 40 to 90 on both axes, so (45, 45) lies in all
    // three and sibling order alone decides the hit.
    EXPECT_EQ(WindowFromPoint(POINT{45, 45}), a) << "the first child is on top where they overlap";
    BringWindowToTop(c);
    // Only the raised child moves; the other two keep their order between them.
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(WindowFromPoint(POINT{45, 45}), c);
    ShowWindow(c, SW_HIDE);
    // c still covers the point, but a hidden window is passed over and the next sibling there is
    // hit.
    EXPECT_EQ(WindowFromPoint(POINT{45, 45}), a);
    EXPECT_FALSE(IsWindowVisible(c));
    // Nothing hides a itself: visibility also depends on the parent.
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(a)) << "a child of a hidden window is not visible";
}

// Each show command, applied to a hidden window B while A is active.
TEST_F(WindowState, ShowCommandsAndTheActivationTheyBring) {
    struct Row {
        int command;
        bool visible;
        bool iconic;
        bool b_active;
    };
    const Row rows[] = {
        {SW_SHOWNORMAL, true, false, true},      {SW_SHOW, true, false, true},
        {SW_SHOWNA, true, false, false},         {SW_SHOWNOACTIVATE, true, false, false},
        {SW_SHOWMINNOACTIVE, true, true, false}, {SW_SHOWMINIMIZED, true, true, true},
        {SW_MINIMIZE, true, true, false},        {SW_HIDE, false, false, false},
    };
    for (const Row& row : rows) {
        // GoogleTest runs SetUp once for the whole test, so each row resets the window manager and
        // runs it again. Otherwise windows and activation from the row before would affect the
        // result.
        reset_window_manager();
        SetUp();
        HWND a = make_top("A", 0, 0, 100, 100);
        HWND b = make_top("B", 200, 0, 100, 100);
        ShowWindow(a, SW_SHOWNORMAL);
        // ShowWindow returns whether the window was visible before, not whether the command
        // worked, so false is right for every row.
        EXPECT_FALSE(ShowWindow(b, row.command)) << "B was hidden, command " << row.command;
        EXPECT_EQ(static_cast<bool>(IsWindowVisible(b)), row.visible) << "command " << row.command;
        EXPECT_EQ(static_cast<bool>(IsIconic(b)), row.iconic) << "command " << row.command;
        EXPECT_EQ(GetActiveWindow(), row.b_active ? b : a) << "command " << row.command;
    }
    // The handles in the loop are out of scope, but the windows of the last row still exist. That
    // row was SW_HIDE, so A is active and B hidden at this point.
    HWND a = FindWindow("rec", "A");
    HWND b = FindWindow("rec", "B");
    ShowWindow(b, SW_SHOWMINIMIZED);
    SetActiveWindow(b);
    // B is already an icon and active here, unlike in the table, where SW_MINIMIZE met a hidden B.
    // The command must still hand activation to A.
    EXPECT_TRUE(ShowWindow(b, SW_MINIMIZE)) << "B was visible";
    EXPECT_EQ(GetActiveWindow(), a) << "SW_MINIMIZE passes activation on";
    ShowWindow(b, SW_RESTORE);
    EXPECT_FALSE(IsIconic(b));
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(WindowState, InspectionReportsTheZOrderFocusAndCursor) {
    HWND a = make_top("first", 0, 0, 100, 100);
    HWND b = make_top("second", 50, 50, 100, 100);
    HWND child = make_child(b, 4, 0, 0, 10, 10);
    ShowWindow(a, SW_SHOWNORMAL);
    ShowWindow(b, SW_SHOWNORMAL);
    // Focus goes to a child while its top-level parent stays the active window, so the two are
    // checked separately below.
    SetFocus(child);
    inject_input(mouse_move(300, 200));
    // ShowCursor changes a display counter, and the cursor is hidden while the count is below
    // zero.
    ShowCursor(FALSE);
    auto tops = inspect::top_level_windows();
    ASSERT_EQ(tops.size(), 2u);
    // The list runs from front to back: b was shown last and so comes first.
    EXPECT_EQ(tops[0].hwnd, b);
    EXPECT_EQ(tops[0].title, "second");
    EXPECT_EQ(tops[0].class_name, "rec");
    EXPECT_TRUE(tops[0].active);
    EXPECT_FALSE(tops[1].active);
    EXPECT_TRUE(tops[1].visible);
    EXPECT_EQ(tops[1].outer.right, 100);
    EXPECT_EQ(inspect::focus(), child);
    auto kids = inspect::children(b);
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].id, 4);
    EXPECT_EQ(kids[0].parent, b);
    auto cursor = inspect::cursor();
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.pos.x, 300);
    // A handle that came from no creating call should give an empty result.
    EXPECT_FALSE(inspect::window(HWND(WORD{0x7777})));
}

}  // namespace
}  // namespace win16::user::testing
