// Modal dialogs: their own loop still delivers other windows' messages and timers, the
// owner is disabled meanwhile, and a system-modal dialog keeps every other window from input.
#include "dialog_fixture.h"

namespace win16::user::testing {

namespace {

// Both variables sit at namespace scope because ending_proc is a plain callback and cannot capture
// a test's locals.
int timer_ticks = 0;
HWND open_dialog;

// The result is the command id plus 1000, so a test can tell the value given to EndDialog from the
// bare id: button 200 comes back from DialogBox as 1200.
BOOL CALLBACK ending_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // Handlers and scripted steps need the handle while DialogBox is still running and has
        // returned nothing to its caller.
        open_dialog = dialog;
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDCANCEL || wParam == 200)) {
        EndDialog(dialog, static_cast<int>(wParam) + 1000);
        return TRUE;
    }
    return FALSE;
}

class Modal : public DialogTest {
protected:
    // The globals outlive a test, so a handle or tick count left by an earlier one has to be
    // cleared here.
    void SetUp() override {
        DialogTest::SetUp();
        timer_ticks = 0;
        open_dialog = HWND();
    }
};

TEST_F(Modal, TimersOfOtherWindowsKeepComingWhileTheDialogRuns) {
    const HWND owner = make_top("owner");
    ShowWindow(owner, SW_SHOWNORMAL);
    on(WM_TIMER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++timer_ticks;
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while its dialog runs";
        // Ending from the owner's timer shows that the dialog's loop dispatches messages for
        // windows other than the dialog. Without this the call below would not return, since
        // nothing else here ends the dialog.
        if (timer_ticks == 3) EndDialog(open_dialog, 7);
        return 0;
    });
    ASSERT_TRUE(SetTimer(owner, 1, 1000, nullptr));
    const DWORD start = GetTickCount();
    const int result = DialogBox(instance, "FORM", owner, ending_proc);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(timer_ticks, 3);
    // Three ticks of a 1000 ms timer need at least 3000 ms. The subtraction is unsigned, so it
    // stays right even if the tick count wraps.
    EXPECT_GE(GetTickCount() - start, 3000u);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(open_dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Modal, EscAndButtonsEndTheDialogWithTheirResult) {
    const HWND owner = make_top("owner");
    ShowWindow(owner, SW_SHOWNORMAL);
    // The input is scripted before the call because DialogBox blocks until the dialog ends.
    host.then([] {
        inject_input(key_down(VK_ESCAPE));
        inject_input(key_up(VK_ESCAPE));
    });
    EXPECT_EQ(DialogBox(instance, "FORM", owner, ending_proc), IDCANCEL + 1000);
    host.then([] {
        // The button's position is looked up inside the step, since the dialog and its button
        // exist only while DialogBox runs.
        const POINT p = centre_of(GetDlgItem(open_dialog, 200));
        inject_input(mouse_move(p.x, p.y));
        inject_input(button_down(p.x, p.y));
        inject_input(button_up(p.x, p.y));
    });
    EXPECT_EQ(DialogBox(instance, "FORM", owner, ending_proc), 1200);
}

TEST_F(Modal, CloseFromTheSystemMenuIsCancel) {
    const HWND owner = make_top("owner");
    host.then([] { PostMessage(open_dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(DialogBox(instance, "FORM", owner, ending_proc), IDCANCEL + 1000);
}

TEST_F(Modal, SystemModalDialogKeepsInputFromEveryOtherWindow) {
    const HWND owner = make_top("owner");
    const HWND bystander = make_top("bystander", 300, 200, 120, 100);
    ShowWindow(owner, SW_SHOWNORMAL);
    ShowWindow(bystander, SW_SHOWNORMAL);
    bool clicked = false;
    on(WM_LBUTTONDOWN, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        clicked = true;
        return 0;
    });
    // The first step clicks the other window and the second presses Esc; without the second the
    // dialog would stay open and DialogBox would not return.
    host.then([&] {
        EXPECT_FALSE(IsWindowEnabled(bystander));
        const POINT p = centre_of(bystander);
        inject_input(mouse_move(p.x, p.y));
        inject_input(button_down(p.x, p.y));
        inject_input(button_up(p.x, p.y));
    });
    host.then([] {
        inject_input(key_down(VK_ESCAPE));
        inject_input(key_up(VK_ESCAPE));
    });
    DialogBox(instance, "SYSMODAL", owner, ending_proc);
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(IsWindowEnabled(bystander));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Modal, MissingTemplateFailsWithoutAWindow) {
    const HWND owner = make_top("owner");
    // A missing template gives -1 from the modal call and a null handle from the modeless one. The
    // owner must not be left disabled, as there is no dialog whose end would enable it again.
    EXPECT_EQ(DialogBox(instance, "NO_SUCH_DIALOG", owner, ending_proc), -1);
    EXPECT_FALSE(CreateDialog(instance, "NO_SUCH_DIALOG", owner, ending_proc));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace

}  // namespace win16::user::testing
