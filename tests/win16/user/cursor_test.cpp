// The cursor: the show count, SetCursor's previous shape, shared system cursors, and the
// class cursor that WM_SETCURSOR puts up.
#include "user_fixture.h"

#include <algorithm>

namespace win16::user::testing {
namespace {

class Cursor : public UserTest {};

// ShowCursor answers the count after the change, and the cursor shows while that count is zero or
// more. The calls walk it from 0 through -1, -2, -1 and 0 to 1, so visibility changes only between
// -1 and 0.
TEST_F(Cursor, ShowCountHidesBelowZero) {
    EXPECT_TRUE(inspect::cursor().visible);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(inspect::cursor().visible);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(inspect::cursor().visible) << "one show does not undo two hides";
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(inspect::cursor().visible);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_TRUE(inspect::cursor().visible);
}

TEST_F(Cursor, SystemCursorsAreSharedAndSetCursorGivesThePreviousOne) {
    HCURSOR arrow = LoadCursor(HINSTANCE{}, IDC_ARROW);
    HCURSOR wait = LoadCursor(HINSTANCE{}, IDC_WAIT);
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(wait);
    EXPECT_EQ(LoadCursor(HINSTANCE{}, IDC_ARROW), arrow);
    EXPECT_NE(wait, arrow);
    EXPECT_TRUE(LoadCursor(HINSTANCE{}, IDC_IBEAM));
    // With a null instance only the system cursor ids are found; an ordinary number such as 1
    // gives a null handle.
    EXPECT_FALSE(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(1)));
    EXPECT_EQ(inspect::cursor().shape, "arrow");
    // The arrow is up when the test starts, so the first SetCursor hands back the arrow's handle.
    // That it equals the one LoadCursor gave shows that both name the same shared cursor.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(inspect::cursor().shape, "wait");
    // A null handle is a valid argument: it takes the shape away, and the previous one is still
    // returned.
    EXPECT_EQ(SetCursor(HCURSOR{}), wait);
    EXPECT_EQ(inspect::cursor().shape, "none");
}

// A program busy in a long command waits no more; the host must show a new shape at once.
TEST_F(Cursor, ANewShapeIsToldToTheHostAtOnce) {
    struct CursorHost : TestHost {
        // The shape is read inside the callback, so the list holds what the host would find at the
        // moment it is told.
        void cursor_changed() override { shapes.push_back(inspect::cursor().shape); }
        std::vector<std::string> shapes;
    } cursor_host;
    host::install(&cursor_host);
    HCURSOR wait = LoadCursor(HINSTANCE{}, IDC_WAIT);
    HCURSOR arrow = SetCursor(wait);
    SetCursor(wait);  // no change, nothing to tell
    SetCursor(arrow);
    // The fixture's host goes back before cursor_host leaves scope, since install was given only
    // its address.
    host::install(&host);
    EXPECT_EQ(cursor_host.shapes, (std::vector<std::string>{"wait", "arrow"}));
}

TEST_F(Cursor, ClassCursorComesBackOverTheClientArea) {
    HWND w = make_window("w", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    // The zeroed structure leaves hCursor null, which makes "bare" a class without a cursor. Its
    // window covers 300 to 400 across and 100 to 200 down, clear of w.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "bare";
    RegisterClass(&wc);
    CreateWindow("bare", "", WS_POPUP | WS_VISIBLE, 300, 100, 100, 100, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(w);
    // The wait shape is put up first, so that an arrow afterwards can only come from the move over
    // w.
    SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
    inject_input(mouse_move(150, 150));
    EXPECT_EQ(inspect::cursor().shape, "arrow");
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 150);
    SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
    inject_input(mouse_move(350, 150));
    EXPECT_EQ(inspect::cursor().shape, "wait") << "a class without a cursor leaves it alone";
    inject_input(mouse_move(600, 450));
    EXPECT_EQ(inspect::cursor().shape, "arrow") << "the desktop's";
}

TEST_F(Cursor, OnARealDesktopGetCursorPosReadsThePointerWhereverItIs) {
    inject_input(mouse_move(150, 150));
    host.real_pointer = POINT{700, -20};  // over another program, where no event followed it
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, -20);
    host.real_pointer.reset();
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150) << "without one, the last position input brought";
    EXPECT_EQ(p.y, 150);
}

TEST_F(Cursor, APointerNotedWithoutAMessageIsNoMoveWhereItRests) {
    HWND w = make_window("w", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    // The pointer starts outside w, so the later jump to 150, 150 is a real change of place that
    // could have produced a WM_MOUSEMOVE.
    inject_input(mouse_move(20, 20));
    pump();
    MessageLog log;
    log.only({w});
    note_pointer_position(POINT{150, 150});
    pump();
    inject_input(mouse_move(150, 150));  // the desktop tells the new window where the pointer is
    pump();
    // The log is counted anew at each call, so the same lambda serves before and after the real
    // move.
    const auto moves = [&] {
        return std::count_if(log.entries().begin(), log.entries().end(),
                             [](const inspect::Delivery& d) { return d.message == WM_MOUSEMOVE; });
    };
    EXPECT_EQ(moves(), 0) << "noting the pointer sends nothing, and the pointer did not move since";
    // One pixel further is a true move, which shows that the zero above was not a log that hears
    // nothing.
    inject_input(mouse_move(151, 150));
    pump();
    EXPECT_EQ(moves(), 1);
}

}  // namespace
}  // namespace win16::user::testing
