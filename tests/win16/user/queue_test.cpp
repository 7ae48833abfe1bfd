// The message queue: sending against posting, the Win16 order of retrieval, the quit
// message, PeekMessage's ranges, flags and window filter, and TranslateMessage.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

// The window is shown and its first paint drained before each test body, so a later WM_PAINT for
// it stems from the test's own InvalidateRect.
class Queue : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        w = make_top("W");
        ShowWindow(w, SW_SHOWNORMAL);
        pump();  // the first paint
    }
    HWND w;
};

TEST_F(Queue, SendIsANestedCallAndPostWaitsForTheLoop) {
    HWND other = make_top("other");
    // The handler sends again from inside the send: other answers 5 * 10 = 50, the handler adds 1,
    // and the outer SendMessage returns 51.
    on(WM_USER, [&](HWND h, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == w) return SendMessage(other, WM_USER + 1, 5, 0) + 1;
        return std::nullopt;
    });
    on(WM_USER + 1, [](HWND, UINT, WPARAM wp, LPARAM) { return std::optional<LRESULT>(wp * 10); });
    MessageLog log;
    // Posted before the send, yet expected last in the log: neither the outer nor the nested send
    // may take messages from the queue.
    PostMessage(w, WM_USER + 1, 2, 0);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 51);
    pump();
    expect_sequence(
        log, {{w, WM_USER, kSent}, {other, WM_USER + 1, kSent | kWParam, 5}, {w, WM_USER + 1, kPosted | kWParam, 2}},
        "a send nested in a send, then the posted message");
}

TEST_F(Queue, PostedThenInputThenPaintThenTimer) {
    // The four sources are made ready in the reverse of the expected order, all before the first
    // GetMessage, so the result shows the priority of each kind and not the order of arrival.
    SetTimer(w, 1, 100, nullptr);
    advance_virtual_clock(100);
    InvalidateRect(w, nullptr, TRUE);
    inject_input(key_down('K'));
    PostMessage(w, WM_USER, 0, 0);  // posted after the input, still comes first
    MessageLog log;
    log.ignore({WM_ERASEBKGND, WM_NCPAINT, WM_CHAR});
    MSG msg;
    std::vector<UINT> order;
    for (int i = 0; i < 4 && GetMessage(&msg, HWND{}, 0, 0); ++i) {
        order.push_back(msg.message);
        // An undispatched WM_PAINT would leave the window invalid and come back in place of
        // WM_TIMER. With no TranslateMessage call, the key adds no WM_CHAR to the order.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndBeforePaint) {
    PostMessage(w, WM_USER, 0, 0);
    // Requested between two posts, yet the second post still overtakes it: the quit waits until
    // the posted messages are gone and has no place among them.
    PostQuitMessage(3);
    PostMessage(w, WM_USER + 1, 0, 0);
    InvalidateRect(w, nullptr, FALSE);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT) << "the quit message is taken once";
}

TEST_F(Queue, PeekRangesTakeKeyboardAndMouseApart) {
    inject_input(mouse_move(50, 60));
    inject_input(key_down(VK_SPACE));
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    // The mouse move was injected earlier and a posted message waits too, but the range passes
    // over both and leaves them queued.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, VK_SPACE);
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD));
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    // The window's corner is at make_top's default (10, 10) and its client area starts at (11,
    // 30), so screen point (50, 60) becomes (39, 30), while pt keeps screen coordinates.
    EXPECT_EQ(msg.lParam, lparam(50 - 11, 60 - 30)) << "client coordinates";
    EXPECT_EQ(msg.pt.x, 50);
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
}

TEST_F(Queue, NoRemoveLeavesTheMessageAndTheWindowFilterSelects) {
    HWND other = make_top("other");
    PostMessage(other, WM_USER, 1, 0);
    PostMessage(w, WM_USER, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1);
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1) << "still there";
    ASSERT_TRUE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2);
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
}

TEST_F(Queue, EmptyPeekLetsTheHostHandOverInputWithoutWaiting) {
    // The step runs in the poll branch of TestHost::wait, and the peek has to look at the input
    // after that poll to return the key. It is scripted after SetUp, whose pump polls too.
    host.at_poll([] { inject_input(key_down('Q')); });
    DWORD before = GetTickCount();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.wParam, 'Q');
    EXPECT_EQ(GetTickCount(), before) << "a poll does not move the clock";
    EXPECT_TRUE(host.deadlines.empty()) << "and never blocks";
}

TEST_F(Queue, PostedQueueHoldsEightMessagesAsWin16Did) {
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(PostMessage(w, WM_USER, static_cast<WPARAM>(i), 0));
    EXPECT_FALSE(PostMessage(w, WM_USER, 8, 0));
    pump();
    EXPECT_TRUE(PostMessage(w, WM_USER, 9, 0));
}

TEST_F(Queue, TranslateMakesCharactersBeforeTheKeyRelease) {
    MessageLog log;
    log.only({w});
    inject_input(key_down('A'));
    inject_input(key_up('A'));
    host::InputEvent shifted = key_down('A');
    shifted.shift = true;
    inject_input(shifted);
    inject_input(key_down('X', true));
    inject_input(key_up('X', true));
    inject_input(key_down(VK_F10));
    host::InputEvent accented = key_down(0xDE);  // a key the host says types 'ÿ' (0xFF)
    // Where char is signed this is -1, so the expected wParam of 0xFF also shows that the
    // character is not sign-extended.
    accented.ch = static_cast<char>(0xFF);
    inject_input(accented);
    pump();
    // Both 'A' events were queued before the loop ran, yet WM_CHAR must come between them. The
    // release's lParam holds a repeat count of 1, 0x41 in the scan code byte, and the
    // previous-state and transition bits. F10 counts as a system key without Alt and yields no
    // character.
    expect_sequence(log,
                    {{w, WM_KEYDOWN, kPosted | kWParam, 'A'},
                     {w, WM_CHAR, kPosted | kWParam, 'a'},
                     {w, WM_KEYUP, kPosted | kWParam | kLParam, 'A', static_cast<LPARAM>(0xC0410001u)},
                     {w, WM_KEYDOWN, kPosted | kWParam, 'A'},
                     {w, WM_CHAR, kPosted | kWParam, 'A'},
                     {w, WM_SYSKEYDOWN, kPosted | kWParam, 'X'},
                     {w, WM_SYSCHAR, kPosted | kWParam, 'x'},
                     {w, WM_SYSCOMMAND, kSent | kOptional},
                     {w, WM_SYSKEYUP, kPosted | kWParam, 'X'},
                     {w, WM_SYSKEYDOWN, kPosted | kWParam, VK_F10},
                     {w, WM_KEYDOWN, kPosted | kWParam, 0xDE},
                     {w, WM_CHAR, kPosted | kWParam, 0xFF}},
                    "keys through TranslateMessage");
}

TEST_F(Queue, GetMessageWaitsOnTheHostUntilTheNextTimer) {
    SetTimer(w, 1, 250, nullptr);
    DWORD start = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(GetTickCount(), start + 250);
    ASSERT_EQ(host.deadlines.size(), 1u);
    EXPECT_EQ(host.deadlines[0], start + 250);

    // The timer is next due at start + 500, but a scripted step goes before the jump to the
    // deadline, so the clock stays where it was.
    host.then([&] { inject_input(key_down('Z')); });
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_KEYDOWN) << "input handed over during the wait";
    EXPECT_EQ(GetTickCount(), start + 250);
}

// The runtime's service for modules takes one message from the middle of the input and
// leaves the rest, posted messages included, in order and undispatched.
TEST_F(Queue, ModulesTakeTheFirstAcceptedInputAndLeaveTheRestInOrder) {
    inject_input(key_up('A'));
    inject_input(key_down(VK_F1));
    inject_input(key_down('B'));
    inject_input(key_down('C'));
    PostMessage(w, WM_KEYDOWN, 'P', 0);
    // 'A' fails as a release and F1 by its key, so 'B' is the first match. The posted 'P' would
    // match as well, but only input is searched.
    auto key_press_but_f1 = [](const MSG& m) { return m.message == WM_KEYDOWN && m.wParam != VK_F1; };
    MessageLog log;
    const auto taken = take_queued_input(key_press_but_f1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(taken->wParam, static_cast<WPARAM>('B'));
    EXPECT_EQ(taken->hwnd, w);
    EXPECT_FALSE(take_queued_input(nullptr));
    EXPECT_FALSE(take_queued_input([](const MSG& m) { return m.message == WM_MOUSEMOVE; }));
    std::vector<WPARAM> left;
    MSG msg;
    while (PeekMessage(&msg, HWND{}, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) left.push_back(msg.wParam);
    // The posted 'P' leads because posted messages precede input; the rest keep their order of
    // injection, with only 'B' gone.
    EXPECT_EQ(left, (std::vector<WPARAM>{'P', 'A', VK_F1, 'C'}));
    expect_sequence(log, {}, "nothing is dispatched");
}

}  // namespace
}  // namespace win16::user::testing
