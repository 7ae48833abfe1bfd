// Activation and focus in the Win16 order: the window losing activation hears of it while
// its focus is still in place; the DOS box as a foreign active window.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

// Checks which window is active, which one has the focus and in what order they hear of a change,
// comparing return values and logged messages with expected lists. Each test starts from the state
// SetUp leaves: top-level windows A and B visible, A active, the focus on A's child. Where a test
// must see the middle of a change, it hooks WM_ACTIVATE and reads the focus while that message is
// being handled. Others add pop-ups owned by A or B and read the stacking order, topmost first,
// from the window list.
class Activation : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        a = make_top("A", 10, 10, 200, 150);
        a_child = make_child(a, 1, 0, 0, 50, 20);
        b = make_top("B", 300, 10, 200, 150);
        // The order matters: A is shown last and so ends up active above B, which the tests take
        // for granted.
        ShowWindow(b, SW_SHOWNORMAL);
        ShowWindow(a, SW_SHOWNORMAL);
        SetFocus(a_child);
    }
    HWND a, a_child, b;
};

TEST_F(Activation, DeactivatedWindowHearsFirstWhileItsFocusIsStillThere) {
    HWND focus_during_deactivate;
    // The focus has to be read inside the message, since by the time SetActiveWindow returns it
    // has already moved to B. Returning nullopt leaves the message to its usual handling.
    on(WM_ACTIVATE, [&](HWND h, UINT, WPARAM wp, LPARAM) {
        if (h == a && wp == WA_INACTIVE) focus_during_deactivate = GetFocus();
        return std::nullopt;
    });
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    EXPECT_EQ(SetActiveWindow(b), a);
    // The low word of WM_ACTIVATE's lParam names the other window of the pair: B when A is
    // deactivated, A when B is activated. The focus messages come last and name each other's
    // window in wParam, so the child loses the focus to B and not to its own parent.
    expect_sequence(log,
                    {{a, WM_NCACTIVATE, kSent | kWParam, FALSE},
                     {a, WM_ACTIVATE, kSent | kWParam | kLParam, WA_INACTIVE, lparam(b.value, 0)},
                     {b, WM_NCACTIVATE, kSent | kWParam, TRUE},
                     {b, WM_ACTIVATE, kSent | kWParam | kLParam, WA_ACTIVE, lparam(a.value, 0)},
                     {a_child, WM_KILLFOCUS, kSent | kWParam, b.value},
                     {b, WM_SETFOCUS, kSent | kWParam, a_child.value}},
                    "SetActiveWindow from A (focus on its child) to B");
    EXPECT_EQ(focus_during_deactivate, a_child);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(inspect::top_level_windows().front().hwnd, b) << "the active window comes to the top";
}

// The main window's procedure keeps its focus child across deactivation and never calls
// DefWindowProc for WM_ACTIVATE; the focus still leaves it and comes back.
TEST_F(Activation, ProcedureThatRestoresItsOwnFocusChild) {
    HWND saved;
    // Deactivating A stores its child in saved; activating A again sets the focus from inside
    // WM_ACTIVATE. Returning 0 rather than nullopt for A is what keeps the default handling out of
    // it.
    on(WM_ACTIVATE, [&](HWND h, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (h != a) return std::nullopt;
        if (wp == WA_INACTIVE)
            saved = GetFocus();
        else if (saved)
            SetFocus(saved);
        return 0;
    });
    SetActiveWindow(b);
    EXPECT_EQ(GetFocus(), b);
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCACTIVATE});
    SetActiveWindow(a);
    // The focus goes straight from B to the child: A gets no WM_SETFOCUS of its own, because its
    // procedure has already placed the focus by the time WM_ACTIVATE returns.
    expect_sequence(log,
                    {{b, WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
                     {a, WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
                     {b, WM_KILLFOCUS, kSent | kWParam, a_child.value},
                     {a_child, WM_SETFOCUS, kSent | kWParam, b.value}},
                    "activating A whose procedure restores its focus child");
    EXPECT_EQ(GetFocus(), a_child);
}

TEST_F(Activation, SetFocusOnAnInactiveWindowActivatesItsTopLevelWindow) {
    HWND b_child = make_child(b, 2, 0, 0, 10, 10);
    // SetFocus returns the window that had the focus before, here A's child, although the call
    // also moves activation from A to B.
    EXPECT_EQ(SetFocus(b_child), a_child);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b_child);
    EXPECT_EQ(SetFocus(HWND{}), b_child);
    EXPECT_FALSE(GetFocus());
    EXPECT_EQ(GetActiveWindow(), b) << "no focus does not deactivate";
}

TEST_F(Activation, DosBoxBecomesTheActiveWindowOfAnotherTask) {
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    // The box is a window too, so the log is limited to the three windows whose messages are
    // compared.
    log.only({a, a_child, b});
    set_dos_box_active(true);
    HWND box = GetActiveWindow();
    ASSERT_TRUE(box);
    EXPECT_NE(box, a);
    EXPECT_EQ(GetWindowTask(box), dos_task());
    EXPECT_NE(GetWindowTask(a), dos_task());
    EXPECT_FALSE(GetFocus());
    // WM_ACTIVATEAPP goes to both top-level windows, though B was not active, and not to the
    // child. For A its lParam carries the task taking over. The child's WM_KILLFOCUS has 0 in
    // wParam because no window here receives the focus.
    expect_sequence(log,
                    {{a, WM_NCACTIVATE, kSent | kWParam, FALSE},
                     {a, WM_ACTIVATE, kSent | kWParam | kLParam, WA_INACTIVE, lparam(box.value, 0)},
                     {a, WM_ACTIVATEAPP, kSent | kWParam | kLParam, FALSE, lparam(dos_task().value, 0)},
                     {b, WM_ACTIVATEAPP, kSent | kWParam, FALSE},
                     {a_child, WM_KILLFOCUS, kSent | kWParam, 0}},
                    "the DOS box becoming active");
    for (const auto& info : inspect::top_level_windows())
        EXPECT_NE(info.hwnd, box) << "the DOS box is not ours to show";

    log.clear();
    set_dos_box_active(false);
    EXPECT_EQ(GetActiveWindow(), a) << "the window that was active before comes back";
    // The way back is not a mirror image: both windows hear WM_ACTIVATEAPP before A is activated,
    // and the focus lands on A itself, not on the child that had it before the box took over.
    expect_sequence(log,
                    {{a, WM_ACTIVATEAPP, kSent | kWParam, TRUE},
                     {b, WM_ACTIVATEAPP, kSent | kWParam, TRUE},
                     {a, WM_NCACTIVATE, kSent | kWParam, TRUE},
                     {a, WM_ACTIVATE, kSent | kWParam | kLParam, WA_ACTIVE, lparam(box.value, 0)},
                     {a, WM_SETFOCUS, kSent | kWParam, 0}},
                    "the DOS box giving activation back");
}

TEST_F(Activation, HidingTheActiveWindowActivatesTheNextOne) {
    HWND popup = make_window("owned", WS_POPUP | WS_CAPTION, 50, 50, 80, 60, b);
    ShowWindow(popup, SW_SHOWNORMAL);
    ASSERT_EQ(GetActiveWindow(), popup);
    // A was active before the pop-up was shown, so getting B here shows that ownership decides,
    // not the order of earlier activation. Once B is hidden as well, A is the visible window left.
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), b) << "the owner takes over";
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(IsWindowVisible(b));
}

TEST_F(Activation, OwnedWindowsStayAboveTheirOwner) {
    HWND popup = make_window("owned", WS_POPUP, 50, 50, 80, 60, b);
    // SW_SHOWNA shows the pop-up without activating it. A is then put on top, so that
    // BringWindowToTop has to lift both B and its pop-up past it.
    ShowWindow(popup, SW_SHOWNA);
    SetActiveWindow(a);
    BringWindowToTop(b);
    auto z = inspect::top_level_windows();
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z[0].hwnd, popup);
    EXPECT_EQ(z[1].hwnd, b);
    EXPECT_EQ(GetActiveWindow(), b) << "Win16 BringWindowToTop activates a top-level window";
}

// Win16's BringWindowToTop activates the window's last active pop-up: the dialog above a
// window, or a pop-up of that dialog, keeps the keyboard when another program raises the
// window. A pop-up that has gone, or is hidden or disabled since, gives way to the window.
TEST_F(Activation, BringingAWindowToTheTopActivatesItsLastActivePopup) {
    // What happens to the last active pop-up before A takes over the keyboard. Hidden, Disabled
    // and Destroyed make it unfit to be activated; OwnerActivated leaves it usable but no longer
    // the last one active.
    enum class After { Nothing, Hidden, Disabled, Destroyed, OwnerActivated };
    const struct {
        const char* what;
        bool nested;  // the pop-up of a pop-up of b was active last
        After after;
        bool popup_gets_it;
    } cases[] = {
        {"its pop-up", false, After::Nothing, true},
        {"a pop-up of its pop-up", true, After::Nothing, true},
        {"a pop-up hidden since", false, After::Hidden, false},
        {"a pop-up disabled since", false, After::Disabled, false},
        {"a pop-up destroyed since", false, After::Destroyed, false},
        {"the window itself active after its pop-up", false, After::OwnerActivated, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND popup = make_window("owned", WS_POPUP | WS_CAPTION, 50, 50, 80, 60, b);
        HWND inner = c.nested ? make_window("inner", WS_POPUP | WS_CAPTION, 60, 60, 60, 40, popup) : HWND{};
        ShowWindow(popup, SW_SHOWNORMAL);
        if (inner) ShowWindow(inner, SW_SHOWNORMAL);
        // In the nested case this is the pop-up of the pop-up, two ownership steps away from B;
        // otherwise it is B's own pop-up.
        HWND last = inner ? inner : popup;
        ASSERT_EQ(GetActiveWindow(), last);
        switch (c.after) {
            case After::Hidden: ShowWindow(last, SW_HIDE); break;
            case After::Disabled: EnableWindow(last, FALSE); break;
            case After::Destroyed: DestroyWindow(last); break;
            case After::OwnerActivated: SetActiveWindow(b); break;
            case After::Nothing: break;
        }
        // Without this step B or its pop-up could still be active from the setup, and the check
        // after BringWindowToTop would pass without the call having done anything.
        SetActiveWindow(a);  // another window takes the keyboard meanwhile
        ASSERT_EQ(GetActiveWindow(), a);

        EXPECT_TRUE(BringWindowToTop(b));
        const HWND expected = c.popup_gets_it ? last : b;
        EXPECT_EQ(GetActiveWindow(), expected);
        EXPECT_EQ(GetFocus(), expected);
        const auto z = inspect::top_level_windows();
        ASSERT_FALSE(z.empty());
        // Hidden and destroyed pop-ups are skipped here. A disabled one, or one whose owner was
        // activated later, is still visible and must lie above B even though B gets the
        // activation.
        if (IsWindowVisible(last)) {
            EXPECT_EQ(z.front().hwnd, last) << "the pop-up stays above its owner";
        }
        // B must enter the next case without pop-ups. In the destroyed case the handle is already
        // dead; in the nested case the inner window goes with its owner, so one call is enough.
        if (IsWindow(popup)) DestroyWindow(popup);
    }
}

// As for a modal dialog: the owner is disabled, the dialog activated; the owner's focus
// child is still the focus when the owner hears of its deactivation.
TEST_F(Activation, DisablingTheOwnerLeavesItsChildTheFocusUntilDeactivation) {
    HWND focus_at_deactivation;
    on(WM_ACTIVATE, [&](HWND h, UINT, WPARAM wp, LPARAM) {
        if (h == a && wp == WA_INACTIVE) focus_at_deactivation = GetFocus();
        return std::nullopt;
    });
    // Disabling the parent does not take the focus from its child, unlike disabling the focus
    // window itself.
    EnableWindow(a, FALSE);
    EXPECT_EQ(GetFocus(), a_child);
    HWND dialog = make_window("dialog", WS_POPUP | WS_CAPTION, 20, 20, 100, 80, a);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(focus_at_deactivation, a_child);
    EXPECT_EQ(GetFocus(), dialog);
}

TEST_F(Activation, DisabledWindowLosesTheFocusAndHearsWmEnable) {
    MessageLog log;
    log.only({a_child});
    // EnableWindow returns whether the window was disabled before the call, hence FALSE first and
    // TRUE for the repeat.
    EXPECT_FALSE(EnableWindow(a_child, FALSE));
    EXPECT_TRUE(EnableWindow(a_child, FALSE)) << "already disabled";
    EXPECT_FALSE(GetFocus());
    EXPECT_FALSE(IsWindowEnabled(a_child));
    EnableWindow(a_child, TRUE);
    // The repeated disable adds no second WM_ENABLE, and enabling the child again brings no
    // WM_SETFOCUS: the focus it lost is not given back.
    expect_sequence(log,
                    {{a_child, WM_KILLFOCUS, kSent | kWParam, 0},
                     {a_child, WM_ENABLE, kSent | kWParam, FALSE},
                     {a_child, WM_ENABLE, kSent | kWParam, TRUE}},
                    "EnableWindow");
}

}  // namespace
}  // namespace win16::user::testing
