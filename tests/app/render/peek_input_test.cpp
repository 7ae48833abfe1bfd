/*
 * Drives PEEK_INPUT, the check that tells a running decode whether the user wants it to stop. It
 * takes key and mouse messages from the queue, drops them during a grace of 1750 ms counted from
 * app.wake_since, and after that returns 1, sets app.input_seen and clears app.wake_since. The
 * tests post messages to a real window, move the virtual clock instead of sleeping, and then look
 * at what is left in the queue. The window procedure records input that got dispatched, which must
 * not happen to a message PEEK_INPUT has taken.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "../window_test.h"
#include "render/peek_input.h"
#include "watch/tick.h"

namespace {

std::vector<UINT> delivered;

// Records key and mouse messages only, so that the painting and activation traffic of a visible
// window does not disturb the check for an empty list.
LRESULT CALLBACK target_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)) {
        delivered.push_back(message);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class PeekInputTest : public app_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = target_proc;
        wc.lpszClassName = "peek_target";
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("peek_target", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, HWND{}, HMENU{}, HINSTANCE{},
                              nullptr);
        ASSERT_TRUE(window);
        SetFocus(window);
        // Empties the queue of whatever creating and focusing the window left there; clearing the
        // list afterwards gives each test a clean start.
        pump();
        delivered.clear();
    }

    void pump() {
        MSG msg;
        while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }

    void post(UINT message) { ASSERT_TRUE(PostMessage(window, message, 0, 0)); }

    // How many messages of the range are waiting (taking them out to count them).
    int waiting(UINT first, UINT last) {
        // Counting consumes the messages, so a second call for the same range gives 0 and a loop
        // starts its next round with an empty range.
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, HWND{}, first, last, PM_REMOVE)) ++count;
        return count;
    }
    int keys_waiting() { return waiting(WM_KEYFIRST, WM_KEYLAST); }
    int mouse_waiting() { return waiting(WM_MOUSEFIRST, WM_MOUSELAST); }

    // The full-screen window armed its grace `ms` milliseconds ago.
    void grace_armed_ago(DWORD ms) {
        // The clock moves after the stamp is taken, so PEEK_INPUT sees exactly ms milliseconds
        // gone by, whatever the real time is.
        app.wake_since = tick_count();
        win16::advance_virtual_clock(ms);
    }

    HWND window;
};

TEST_F(PeekInputTest, NothingQueuedAnswersNo) {
    grace_armed_ago(5000);
    const DWORD armed = app.wake_since;
    EXPECT_EQ(PEEK_INPUT(), 0);
    EXPECT_EQ(app.input_seen, 0);
    EXPECT_EQ(app.wake_since, armed) << "no tick test without a message";
}

TEST_F(PeekInputTest, InputWithinTheGraceIsDroppedWithoutStopping) {
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_MOUSEMOVE, WM_LBUTTONDOWN}) {
        SCOPED_TRACE(message);
        // 1749 is the last millisecond inside the grace; the next test uses 1750, the first one
        // outside it.
        grace_armed_ago(1749);
        const DWORD armed = app.wake_since;
        post(message);
        EXPECT_EQ(PEEK_INPUT(), 0);
        EXPECT_EQ(app.input_seen, 0);
        EXPECT_EQ(app.wake_since, armed);
        EXPECT_EQ(keys_waiting() + mouse_waiting(), 0) << "the message was taken";
    }
    pump();
    EXPECT_TRUE(delivered.empty()) << "taken messages are never dispatched";
}

TEST_F(PeekInputTest, InputAfterTheGraceStopsTheDecode) {
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_KEYLAST, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                         WM_RBUTTONUP, WM_MOUSELAST}) {
        SCOPED_TRACE(message);
        // The previous round left the flag at 1, which would hide a call that fails to set it.
        app.input_seen = 0;
        grace_armed_ago(1750);
        post(message);
        EXPECT_EQ(PEEK_INPUT(), 1);
        EXPECT_EQ(app.input_seen, 1);
        EXPECT_EQ(app.wake_since, 0u) << "the grace is over until it is armed again";
        EXPECT_EQ(keys_waiting() + mouse_waiting(), 0);
    }
    pump();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(PeekInputTest, OtherMessagesStayQueued) {
    // The first three values lie just outside the ranges: 0x00FF is one below WM_KEYFIRST, and the
    // other two are one above WM_KEYLAST and WM_MOUSELAST.
    for (UINT message : {UINT{0x00FF}, UINT{WM_KEYLAST + 1}, UINT{WM_MOUSELAST + 1}, WM_COMMAND, WM_TIMER, WM_USER}) {
        SCOPED_TRACE(message);
        grace_armed_ago(5000);
        const DWORD armed = app.wake_since;
        post(message);
        EXPECT_EQ(PEEK_INPUT(), 0);
        EXPECT_EQ(app.input_seen, 0);
        EXPECT_EQ(app.wake_since, armed);
        EXPECT_EQ(waiting(message, message), 1);
    }
}

TEST_F(PeekInputTest, OneCallTakesAtMostOneKeyAndOneMouseMessage) {
    grace_armed_ago(100);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, WM_LBUTTONDOWN}) post(message);
    // Four messages need two calls, because each call removes one key and one mouse message while
    // the grace lasts.
    EXPECT_EQ(PEEK_INPUT(), 0);
    EXPECT_EQ(PEEK_INPUT(), 0);
    EXPECT_EQ(keys_waiting(), 0);
    EXPECT_EQ(mouse_waiting(), 0);

    // Posts the same four again but calls only once, so one message of each kind has to remain.
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, WM_LBUTTONDOWN}) post(message);
    EXPECT_EQ(PEEK_INPUT(), 0);
    EXPECT_EQ(keys_waiting(), 1);
    EXPECT_EQ(mouse_waiting(), 1);
}

TEST_F(PeekInputTest, KeyAfterTheGraceLeavesTheMouseMessageQueued) {
    grace_armed_ago(2000);
    post(WM_KEYDOWN);
    post(WM_MOUSEMOVE);
    // The key already decides the answer, so the call returns before it looks for mouse input.
    EXPECT_EQ(PEEK_INPUT(), 1);
    EXPECT_EQ(keys_waiting(), 0);
    EXPECT_EQ(mouse_waiting(), 1);
}

// An unset grace, or one already reported as over, lets the first input through at once.
TEST_F(PeekInputTest, WithoutAGraceTheFirstInputCounts) {
    app.wake_since = 0;
    post(WM_RBUTTONDOWN);
    EXPECT_EQ(PEEK_INPUT(), 1);

    grace_armed_ago(1750);
    post(WM_KEYDOWN);
    ASSERT_EQ(PEEK_INPUT(), 1);
    app.input_seen = 0;
    // wake_since is 0 after the report, so the clock now reads 1. If 0 were taken for a start
    // time, only 1 ms would have passed and the move would be dropped.
    win16::set_virtual_clock(app.wake_since + 1);  // even right after: the grace stays over
    post(WM_MOUSEMOVE);
    EXPECT_EQ(PEEK_INPUT(), 1);
    EXPECT_EQ(app.input_seen, 1);
}

// Input as the host delivers it, routed by the window manager.
TEST_F(PeekInputTest, SeesInputFromTheHost) {
    grace_armed_ago(500);
    win16::host::InputEvent move;
    move.kind = win16::host::InputKind::MouseMove;
    move.pt = POINT{40, 30};
    win16::user::inject_input(move);
    EXPECT_EQ(PEEK_INPUT(), 0);
    EXPECT_EQ(mouse_waiting(), 0);

    // 500 + 1250 = 1750 ms, which puts the key exactly at the end of the grace.
    win16::advance_virtual_clock(1250);
    win16::host::InputEvent key;
    key.kind = win16::host::InputKind::KeyDown;
    key.vk = static_cast<WORD>(VK_SPACE);
    win16::user::inject_input(key);
    EXPECT_EQ(PEEK_INPUT(), 1);
    EXPECT_EQ(app.input_seen, 1);
    pump();
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
