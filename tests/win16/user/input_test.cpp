// Input routing: keys to the focus (or, with none, the active window as system keys), the
// mouse to the capture window or the window under the pointer, children hit-tested,
// disabled windows passed over, activation by a click.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

class Input : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Client area of `top` starts at (11, 30) on the screen; the child covers
        // (16, 36)-(56, 66).
        top = make_top("top", 10, 10, 200, 150);
        // The frame takes 1 pixel at the left and 20 at the top, so the child begins at 10 + 1 + 5
        // = 16 across and 10 + 20 + 6 = 36 down. The tests' expected client coordinates rest on
        // these numbers.
        child = make_child(top, 1, 5, 6, 40, 30);
        ShowWindow(top, SW_SHOWNORMAL);
        // Clears what creating and showing the windows queued, so that a test sees the results of
        // its own input.
        pump();
    }
    // Empties the queue into a list without dispatching, so a test can look at the messages as
    // they were posted. Zero for both bounds means no filter; with a filter, messages outside the
    // range stay queued.
    std::vector<MSG> queued(UINT first = 0, UINT last = 0) {
        std::vector<MSG> out;
        MSG msg;
        while (PeekMessage(&msg, HWND{}, first, last, PM_REMOVE)) {
            if (msg.message == WM_PAINT) {
                // PeekMessage does not remove WM_PAINT while the window still has an update
                // region, so the message has to be dispatched for painting to validate it;
                // otherwise this loop would keep finding it.
                DispatchMessage(&msg);
                continue;
            }
            out.push_back(msg);
        }
        return out;
    }
    HWND top, child;
};

TEST_F(Input, KeysGoToTheFocusWindowAndAltMakesSystemKeys) {
    SetFocus(child);
    inject_input(key_down('A'));
    inject_input(key_down(VK_F4, true));
    inject_input(key_down(VK_F10));
    inject_input(key_up(VK_MENU));
    auto msgs = queued();
    ASSERT_EQ(msgs.size(), 4u);
    for (const MSG& m : msgs) EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[1].message, WM_SYSKEYDOWN);
    EXPECT_NE(static_cast<DWORD>(msgs[1].lParam) & (1u << 29), 0u) << "Alt context bit";
    EXPECT_EQ(msgs[2].message, WM_SYSKEYDOWN) << "F10 is a system key";
    EXPECT_EQ(msgs[3].message, WM_SYSKEYUP);
}

TEST_F(Input, WithoutFocusTheActiveWindowGetsSystemKeys) {
    // Clearing the focus leaves `top` active, so the key still has a receiver, but it arrives as a
    // system key even though Alt is up.
    SetFocus(HWND{});
    inject_input(key_down(VK_SPACE));
    auto msgs = queued();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].hwnd, top);
    EXPECT_EQ(msgs[0].message, WM_SYSKEYDOWN);
}

TEST_F(Input, DisabledFocusWindowGetsNoKeys) {
    HWND dialog = make_window("modal", WS_POPUP | WS_CAPTION, 20, 20, 100, 100, top);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableWindow(top, FALSE);
    EXPECT_EQ(GetFocus(), dialog);
    // The child itself is still enabled; the key has to be dropped because its top-level window is
    // not.
    SetFocus(child);  // a window of a disabled top-level window
    inject_input(key_down('A'));
    EXPECT_TRUE(queued(WM_KEYFIRST, WM_KEYLAST).empty());
}

TEST_F(Input, MouseGoesToTheWindowUnderThePointerInClientCoordinates) {
    MessageLog log;
    log.only({top, child});
    log.ignore({WM_NCHITTEST, WM_SETCURSOR});
    inject_input(mouse_move(20, 40));    // on the child
    inject_input(mouse_move(100, 100));  // on the top-level window's client area
    inject_input(mouse_move(100, 15));   // on the caption
    inject_input(mouse_move(100, 15));   // no motion: no message
    pump();
    // Client messages carry the point less the client origin: (20, 40) - (16, 36) = (4, 4) for the
    // child and (100, 100) - (11, 30) = (89, 70) for `top`. The caption message keeps screen
    // coordinates and has the hit-test code in wParam.
    expect_sequence(log,
                    {{child, WM_MOUSEMOVE, kPosted | kLParam, 0, lparam(4, 4)},
                     {top, WM_MOUSEMOVE, kPosted | kLParam, 0, lparam(89, 70)},
                     {top, WM_NCMOUSEMOVE, kPosted | kWParam | kLParam, HTCAPTION, lparam(100, 15)}},
                    "pointer motion over a child, the client area and the caption");
}

TEST_F(Input, DisabledChildLeavesTheClickToItsParentAndADisabledWindowGetsNone) {
    EnableWindow(child, FALSE);
    inject_input(button_down(20, 40));
    inject_input(button_up(20, 40));
    auto msgs = queued(WM_MOUSEFIRST, WM_MOUSELAST);
    // The press is at a new position, so a WM_MOUSEMOVE comes before the button messages.
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(msgs[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(msgs[1].hwnd, top);
    // The point is in the parent's client coordinates, not the child's: 20 - 11 = 9 and 40 - 30 =
    // 10.
    EXPECT_EQ(msgs[1].lParam, lparam(9, 10));
    EXPECT_EQ(msgs[1].wParam, MK_LBUTTON);

    EnableWindow(top, FALSE);
    inject_input(button_down(100, 100));
    inject_input(button_up(100, 100));
    EXPECT_TRUE(queued().empty());
}

TEST_F(Input, CaptureTakesAllMouseInputInItsClientCoordinates) {
    // SetCapture returns the previous capture window, and there was none.
    EXPECT_FALSE(SetCapture(child));
    EXPECT_EQ(GetCapture(), child);
    EXPECT_EQ(inspect::capture(), child);
    inject_input(mouse_move(300, 300));  // far outside
    inject_input(button_down(5, 5));
    auto msgs = queued();
    // One move from the first event, then a move and a press from the second, which also changes
    // the position.
    ASSERT_EQ(msgs.size(), 3u);
    for (const MSG& m : msgs) EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(msgs[0].lParam, lparam(300 - 16, 300 - 36));
    EXPECT_EQ(msgs[2].message, WM_LBUTTONDOWN);
    // Left of the child the coordinate is negative, 5 - 16 = -11, so the low word must be read as
    // a signed 16-bit value; unsigned it would be 65525.
    EXPECT_EQ(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(msgs[2].lParam))), 5 - 16);
    ReleaseCapture();
    EXPECT_FALSE(GetCapture());
    inject_input(button_up(5, 5));
    EXPECT_TRUE(queued().empty()) << "the desktop is nobody's";
}

TEST_F(Input, ClickOnAnInactiveWindowActivatesItFirst) {
    HWND other = make_top("other", 300, 10, 200, 150);
    // SW_SHOWNA shows the window without activating it, so `top` is still active when the click
    // comes.
    ShowWindow(other, SW_SHOWNA);
    ASSERT_EQ(GetActiveWindow(), top);
    // The pointer is moved there beforehand so that the press brings no WM_MOUSEMOVE into the
    // logged sequence.
    inject_input(mouse_move(350, 100));
    pump();
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_ACTIVATEAPP});
    inject_input(button_down(350, 100));
    pump();
    // The window is asked through WM_MOUSEACTIVATE, the old window is deactivated before the new
    // one is activated, focus follows, and the press itself is delivered last. Its point is 350 -
    // 301 = 49 and 100 - 30 = 70.
    expect_sequence(
        log,
        {{other, WM_NCHITTEST},
         {other, WM_MOUSEACTIVATE, kSent | kWParam | kLParam, other.value, lparam(HTCLIENT, WM_LBUTTONDOWN)},
         {top, WM_NCACTIVATE, kSent | kWParam, FALSE},
         {top, WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
         {other, WM_NCACTIVATE, kSent | kWParam, TRUE},
         {other, WM_ACTIVATE, kSent | kWParam, WA_CLICKACTIVE},
         {top, WM_KILLFOCUS, kSent | kOptional},
         {other, WM_SETFOCUS},
         {other, WM_SETCURSOR, kSent | kLParam, 0, lparam(HTCLIENT, WM_LBUTTONDOWN)},
         {other, WM_LBUTTONDOWN, kPosted | kLParam, 0, lparam(350 - 301, 100 - 30)}},
        "a click on an inactive window");
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuick) {
    inject_input(button_down(100, 100));
    inject_input(button_up(100, 100));
    // The second press comes 200 ms after the first and one pixel away, which still makes a double
    // click; the third comes 600 ms later and counts as a new single press.
    advance_virtual_clock(200);
    inject_input(button_down(101, 100));
    inject_input(button_up(101, 100));
    advance_virtual_clock(600);
    inject_input(button_down(101, 100));
    std::vector<UINT> kinds;
    for (const MSG& m : queued(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK)) kinds.push_back(m.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN}));

    // The class style is left at zero, without CS_DBLCLKS, so two presses at the same spot with no
    // clock advance between them both arrive as WM_LBUTTONDOWN.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "single";
    RegisterClass(&wc);
    HWND plain = CreateWindow("single", "", WS_POPUP | WS_VISIBLE, 400, 300, 50, 50, HWND{}, HMENU{}, HINSTANCE{},
                              nullptr);
    ASSERT_TRUE(plain);
    // Discards what creating and showing the window queued.
    queued();
    inject_input(button_down(410, 310));
    inject_input(button_down(410, 310));
    kinds.clear();
    for (const MSG& m : queued(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK)) kinds.push_back(m.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(Input, HitTestOfTheFrameParts) {
    RECT outer;
    GetWindowRect(top, &outer);
    // WM_NCHITTEST takes screen coordinates, so x = 205 is 195 pixels into the 200 pixel wide
    // window, in the box at the right end of the caption.
    auto hit = [&](int x, int y) { return SendMessage(top, WM_NCHITTEST, 0, lparam(x, y)); };
    EXPECT_EQ(hit(12, 15), HTSYSMENU);
    EXPECT_EQ(hit(205, 15), HTMINBUTTON);
    EXPECT_EQ(hit(100, 15), HTCAPTION);
    EXPECT_EQ(hit(100, 100), HTCLIENT);
    EXPECT_EQ(hit(10, 100), HTBORDER);
    // The point lies outside the window; asked directly, the window answers HTNOWHERE.
    EXPECT_EQ(hit(5, 5), HTNOWHERE);
    EXPECT_EQ(WindowFromPoint(POINT{20, 40}), child);
    EXPECT_EQ(WindowFromPoint(POINT{100, 15}), top);
    EXPECT_FALSE(WindowFromPoint(POINT{600, 400}));
}

}  // namespace
}  // namespace win16::user::testing
