// The wake password dialog over the photos: the photos go on changing behind it while every
// key typed reaches its field, only one dialog is ever open, the cursor's show count comes
// back where it was, and another program raising the main window leaves it the keyboard.
#include <windows.h>

#include <string>

#include "blanking/blanking.h"
#include "blanking/photo_choice.h"
#include "blanking_fixture.h"
#include "shell/app_state.h"

namespace blanking_test {
namespace {

constexpr int kPasswordField = 7000;

class WakeDialogTest : public BlankingTest {
protected:
    // Blanked in "Cycle photos with effects", a photo a second, past the grace.
    void blank_and_cycle() {
        start_program();
        app.display_mode = DISPLAY_CYCLE_FX;
        app.cycle_delay = 1;
        app.password_back = 1;
        lstrcpy(app.password, "secret");
        to_next_tick();
        blank_now();
        advance(1500);
        ASSERT_EQ(app.blank_state, 1);
    }
    static std::string field_text() {
        char text[16] = {};
        GetDlgItemText(password_dialog(), kPasswordField, text, sizeof text);
        return text;
    }
    static int dialogs_open() {
        int open = 0;
        for (const auto& w : win16::inspect::top_level_windows()) open += w.title == "Password Entry";
        return open;
    }
};

TEST_F(WakeDialogTest, KeysTypedWhileAPhotoCyclesInAllReachThePasswordField) {
    blank_and_cycle();
    const int photos_before = decoder.calls;
    std::size_t transitions_before = 0;
    std::string typed_before_the_tick;
    then([&] {
        ASSERT_TRUE(password_dialog());
        type("se");
    });
    then([&] {
        typed_before_the_tick = field_text();
        transitions_before = transitions.calls.size();
        // Keys arrive while the next photo decodes and while each of its transitions runs.
        decoder.during = [] { type("c"); };
        transitions.during = [](std::size_t call) { type(call % 2 == 0 ? "r" : "e"); };
        win16::set_virtual_clock(next_tick());
    });
    std::string typed_after_the_tick;
    then([&] {
        typed_after_the_tick = field_text();
        decoder.during = nullptr;
        transitions.during = nullptr;
        type("t");
        press(VK_RETURN);
    });
    press('A');
    pump();

    EXPECT_EQ(typed_before_the_tick, "se");
    EXPECT_EQ(typed_after_the_tick, "secre");
    EXPECT_EQ(decoder.calls, photos_before + 1) << "the photo changed behind the dialog";
    ASSERT_EQ(transitions.calls.size(), transitions_before + 2);
    for (std::size_t i = transitions_before; i < transitions.calls.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& call = transitions.calls[i];
        EXPECT_TRUE(call.input_waiting) << "the keys were left in the queue";
        EXPECT_EQ(call.scratch_words[0], 0);
        EXPECT_EQ(call.scratch_words[1], 0);
        EXPECT_EQ(call.scratch_words[2], 0);
        EXPECT_EQ(call.scratch_words[3], 1) << "the library is told not to stop for input";
    }
    EXPECT_EQ(app.password_ok, 1);
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(unplanned_waits(), 0);

    // Without the dialog the next display's transitions stop for input again.
    transitions.calls.clear();
    blank_now();
    ASSERT_EQ(transitions.calls.size(), 2u);
    for (const auto& call : transitions.calls) {
        EXPECT_EQ(call.scratch_words[3], 0);
        EXPECT_TRUE(call.scratch_zero);
    }
}

// What used to open a second dialog inside the first: a photo behind the dialog that reports
// input, the space key posted for it, a click on the photo.
TEST_F(WakeDialogTest, OnlyOneDialogOpensAndTheCursorCountComesBack) {
    blank_and_cycle();
    const int cursor_before = cursor_count();
    int initdialogs = 0;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.message == WM_INITDIALOG) ++initdialogs;
    });
    // Every transition from now on says that input stopped it.
    transitions.statuses.assign(100, 2);
    int open_after_tick = 0;
    int cursor_in_dialog = -5;
    then([&] {
        cursor_in_dialog = cursor_count();
        app.input_seen = 1;
        PostMessage(app.hwnd_full, WM_KEYDOWN, VK_SPACE, 0);
        SendMessage(app.hwnd_full, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessage(app.hwnd_full, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    });
    then_next_tick();
    then_next_tick();
    then([&] {
        open_after_tick = dialogs_open();
        type("secret");
        press(VK_RETURN);
    });
    const int photos_before = decoder.calls;
    press('A');
    pump();
    win16::inspect::observe_deliveries({});

    EXPECT_EQ(decoder.calls, photos_before + 2) << "two photos behind the dialog";
    EXPECT_EQ(open_after_tick, 1);
    EXPECT_EQ(initdialogs, 1);
    EXPECT_EQ(cursor_in_dialog, 0);
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(cursor_count(), cursor_before + 1);
    EXPECT_EQ(cursor_count(), 0);
    EXPECT_EQ(unplanned_waits(), 0);

    // The next display hides the pointer as the first did.
    transitions.statuses.clear();
    blank_now();
    EXPECT_EQ(cursor_count(), -1);
}

// A second start of the program raises the main window of this one; the locked screen, or
// its password dialog, keeps the keyboard (and Alt+F4 reaches nothing that could close).
TEST_F(WakeDialogTest, ASecondStartWhileLockedLeavesTheKeyboardWithTheLockedScreen) {
    blank_and_cycle();
    int main_activations = 0;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_main && d.message == WM_ACTIVATE && d.wParam != WA_INACTIVE) ++main_activations;
    });
    EXPECT_TRUE(BringWindowToTop(app.hwnd_main));
    EXPECT_EQ(GetActiveWindow(), app.hwnd_full);
    EXPECT_EQ(GetFocus(), app.hwnd_full);
    EXPECT_EQ(win16::inspect::top_level_windows().front().hwnd, app.hwnd_full);
    press(VK_F4, true);
    pump();
    EXPECT_TRUE(IsWindow(app.hwnd_main));
    EXPECT_EQ(app.blank_state, 1);

    bool dialog_keeps_it = false;
    int focus_id = 0;
    then([&] {
        const HWND dialog = password_dialog();
        BringWindowToTop(app.hwnd_main);
        dialog_keeps_it = dialog && GetActiveWindow() == dialog && GetParent(GetFocus()) == dialog;
        focus_id = GetDlgCtrlID(GetFocus());
        type("secret");
        press(VK_RETURN);
    });
    press('A');
    pump();
    win16::inspect::observe_deliveries({});
    EXPECT_TRUE(dialog_keeps_it);
    EXPECT_EQ(focus_id, kPasswordField);
    EXPECT_EQ(app.blank_state, 0) << "the password typed after the raise reached the dialog";
    EXPECT_EQ(main_activations, 1) << "only once the display had ended";
}

}  // namespace
}  // namespace blanking_test
