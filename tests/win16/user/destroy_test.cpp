// DestroyWindow: owned windows go first, WM_DESTROY reaches the window before its
// children, activation and focus move away, and the window's timers die with it.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

class Destruction : public UserTest {};

TEST_F(Destruction, OwnedWindowsFirstThenTheWindowThenItsChildren) {
    HWND other = make_top("other");
    // This window is shown first, so that there is another one to take over the activation when
    // the owner goes.
    ShowWindow(other, SW_SHOWNORMAL);
    HWND owner = make_top("owner");
    HWND child = make_child(owner, 1, 0, 0, 20, 20);
    // The owned pop-up is never shown, so its end adds just its two destroy messages to the log.
    HWND owned = make_window("owned", WS_POPUP, 0, 0, 50, 50, owner);
    ShowWindow(owner, SW_SHOWNORMAL);
    SetFocus(child);
    ASSERT_EQ(GetActiveWindow(), owner);

    // The log is opened after the set-up, so the sequence starts with DestroyWindow itself.
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_SETCURSOR});
    EXPECT_TRUE(DestroyWindow(owner));
    // The owned window is gone completely before the owner is touched. Activation and focus then
    // move while owner and child still exist, so the handles in those messages are valid.
    // WM_DESTROY goes from parent to child, and WM_NCDESTROY the other way, from child to parent.
    expect_sequence(log,
                    {{owned, WM_DESTROY},
                     {owned, WM_NCDESTROY},
                     {owner, WM_NCACTIVATE, kSent | kWParam, FALSE},
                     {owner, WM_ACTIVATE, kSent | kWParam | kLParam, WA_INACTIVE, lparam(other.value, 0)},
                     {other, WM_NCACTIVATE, kSent | kWParam, TRUE},
                     {other, WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
                     {child, WM_KILLFOCUS, kSent | kWParam, other.value},
                     {other, WM_SETFOCUS, kSent | kWParam, child.value},
                     {owner, WM_DESTROY},
                     {child, WM_DESTROY},
                     {child, WM_NCDESTROY},
                     {owner, WM_NCDESTROY}},
                    "DestroyWindow of an active owner with a child and an owned popup");
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(Destruction, LastWindowLeavesNoActiveWindowAndNoFocus) {
    HWND w = make_top("only");
    HWND child = make_child(w, 1, 0, 0, 20, 20);
    ShowWindow(w, SW_SHOWNORMAL);
    SetFocus(child);
    MessageLog log;
    log.only({child});
    DestroyWindow(w);
    // No window is left to receive the focus, so WM_KILLFOCUS names a null handle, and the child
    // still hears it before its own WM_DESTROY.
    expect_sequence(log, {{child, WM_KILLFOCUS, kSent | kWParam, 0}, {child, WM_DESTROY}, {child, WM_NCDESTROY}},
                    "the focus child of the last window");
    EXPECT_FALSE(GetActiveWindow());
    EXPECT_FALSE(GetFocus());
}

TEST_F(Destruction, ChildDestroyedAloneNotifiesItsParentAndGivesTheFocusBack) {
    HWND w = make_top("parent");
    ShowWindow(w, SW_SHOWNORMAL);
    HWND child = make_child(w, 9, 0, 0, 20, 20);
    SetFocus(child);
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    DestroyWindow(child);
    // The parent is told first, while the child is still whole. The lParam packs the child's
    // handle in the low word and its id, 9, in the high word. The focus then goes to the parent
    // before the child is destroyed.
    expect_sequence(log,
                    {{w, WM_PARENTNOTIFY, kSent | kWParam | kLParam, WM_DESTROY, lparam(child.value, 9)},
                     {child, WM_KILLFOCUS, kSent | kWParam, w.value},
                     {w, WM_SETFOCUS, kSent | kWParam, child.value},
                     {child, WM_DESTROY},
                     {child, WM_NCDESTROY}},
                    "DestroyWindow of a child with the focus");
    EXPECT_TRUE(inspect::children(w).empty());
}

TEST_F(Destruction, TimersOfTheWindowDieWithIt) {
    HWND w = make_top("timers");
    // SetTimer answers the timer's id on success and 0 on failure. Sixteen timers fill the pool,
    // which all windows share, so the next request fails even for a window that has none.
    for (UINT id = 1; id <= 16; ++id) ASSERT_EQ(SetTimer(w, id, 100, nullptr), id);
    HWND other = make_top("other");
    EXPECT_EQ(SetTimer(other, 1, 100, nullptr), 0) << "the pool is full";
    DestroyWindow(w);
    // KillTimer fails because the timer went with its window. The slot it held is what lets the
    // next SetTimer succeed.
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_EQ(SetTimer(other, 1, 100, nullptr), 1) << "the destroyed window's timers are free again";
}

TEST_F(Destruction, MessagesQueuedForTheWindowAreDropped) {
    HWND w = make_top("queued");
    HWND keep = make_top("keep");
    PostMessage(w, WM_USER, 1, 0);
    PostMessage(keep, WM_USER, 2, 0);
    DestroyWindow(w);
    MSG msg;
    // The message for w was posted first, so getting the one for keep shows that the earlier one
    // was taken out of the queue.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, keep);
    // The range is narrowed to WM_USER, so other messages that may be waiting do not affect the
    // check.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Destruction, DestroyingFromInsideWmDestroyOfTheSameWindowIsRefused) {
    // This starts as TRUE, so that FALSE at the end proves both that the handler ran and that the
    // inner call was refused.
    BOOL inner = TRUE;
    on(WM_DESTROY, [&](HWND h, UINT, WPARAM, LPARAM) {
        inner = DestroyWindow(h);
        return std::optional<LRESULT>(0);
    });
    HWND w = make_top("twice");
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace win16::user::testing
