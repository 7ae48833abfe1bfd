// Which input on the blanked screen ends the display: the grace second after a photo, F1,
// the keys and buttons that never count, input during a photo's expansion, and the password.
#include <windows.h>

#include <string>
#include <vector>

#include "blanking/blanking.h"
#include "blanking/photo_choice.h"
#include "blanking_fixture.h"
#include "shell/app_state.h"

namespace blanking_test {
namespace {

using win16::host::MouseButton;

class WakeRulesTest : public BlankingTest {
protected:
    // Blanked at a tick of the timer; the grace runs from there.
    void blank_at_a_tick() {
        start_program();
        to_next_tick();
        blank_now();
        blanked_at = GetTickCount();
        ASSERT_EQ(app.wake_since, blanked_at);
    }
    static void at(DWORD tick) { win16::set_virtual_clock(tick); }
    // A move to somewhere the pointer is not yet.
    static void move() {
        static int x = 100;
        move_to(++x % 600, 200);
    }
    static void key() { press('A'); }
    static void left_click() {
        const POINT pt = win16::inspect::cursor().pos;
        button(MouseButton::Left, true, pt.x, pt.y);
    }
    static void right_click() {
        const POINT pt = win16::inspect::cursor().pos;
        button(MouseButton::Right, true, pt.x, pt.y);
    }

    DWORD blanked_at = 0;
};

TEST_F(WakeRulesTest, InputCountsOnceTheGraceSecondAfterThePhotoIsOver) {
    const struct {
        const char* what;
        void (*input)();
        DWORD after;
        bool wakes;
    } cases[] = {
        {"key at 999 ms", key, 999, false},
        {"key at 1000 ms", key, 1000, true},
        {"move at 999 ms", move, 999, false},
        {"move at 1000 ms", move, 1000, true},
        {"left button at 999 ms", left_click, 999, false},
        {"left button at 1000 ms", left_click, 1000, true},
        {"right button at 999 ms", right_click, 999, false},
        {"right button at 1000 ms", right_click, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        blank_at_a_tick();
        at(blanked_at + c.after);
        c.input();
        pump();
        EXPECT_EQ(app.blank_state, c.wakes ? 0 : 1);
        EXPECT_EQ(app.wake_since, c.wakes ? 0u : blanked_at);
        EXPECT_EQ(IsWindowVisible(app.hwnd_full) != 0, !c.wakes);
    }
}

TEST_F(WakeRulesTest, F1NeverWakesAndStartsTheGraceSecondAgain) {
    blank_at_a_tick();
    at(blanked_at + 1500);
    press(VK_F1);
    pump();
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(app.wake_since, blanked_at + 1500);
    EXPECT_EQ(cursor_count(), -1) << "shown and hidden again at once";

    at(blanked_at + 2499);
    key();
    pump();
    EXPECT_EQ(app.blank_state, 1) << "within the new grace";
    at(blanked_at + 2500);
    press(VK_F1);
    pump();
    EXPECT_EQ(app.wake_since, blanked_at + 2500);
    at(blanked_at + 3499);
    move();
    pump();
    EXPECT_EQ(app.blank_state, 1);
    for (int i = 0; i < 5; ++i) {
        at(blanked_at + 5000 + 2000 * i);
        press(VK_F1);
        pump();
        EXPECT_EQ(app.blank_state, 1) << "F1 " << i;
    }
    at(GetTickCount() + 1000);
    key();
    pump();
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(cursor_count(), 0);
}

// input_seen stands for a photo that input stopped: a key wakes at once, the mouse not.
TEST_F(WakeRulesTest, WithinTheGraceAfterStoppedInputAKeyWakesButTheMouseDoesNot) {
    blank_at_a_tick();
    app.input_seen = 1;
    at(blanked_at + 500);
    move();
    left_click();
    pump();
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(app.wake_since, blanked_at);
    key();
    pump();
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(app.wake_since, blanked_at) << "the grace was tested first and was not over";
}

TEST_F(WakeRulesTest, ReleasesTheMiddleButtonAltCombinationsAndF10NeverWake) {
    const struct {
        const char* what;
        void (*input)();
    } inputs[] = {
        {"left button up", [] { button(MouseButton::Left, false, 320, 240); }},
        {"right button up", [] { button(MouseButton::Right, false, 320, 240); }},
        {"middle button",
         [] {
             button(MouseButton::Middle, true, 320, 240);
             button(MouseButton::Middle, false, 320, 240);
         }},
        {"Alt", [] { press(VK_MENU); }},
        {"Alt+A", [] { press('A', true); }},
        {"Alt+Space", [] { press(VK_SPACE, true); }},
        {"Alt+F4", [] { press(VK_F4, true); }},
        {"Alt+Tab", [] { press(VK_TAB, true); }},
        {"F10", [] { press(VK_F10); }},
    };
    // The buttons are pressed where the pointer already is: no motion comes with them.
    start_program();
    move_to(320, 240);
    to_next_tick();
    blank_now();
    blanked_at = GetTickCount();
    at(blanked_at + 5000);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        input.input();
        pump();
        EXPECT_EQ(app.blank_state, 1);
        EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
        EXPECT_EQ(app.wake_since, blanked_at) << "no grace test was even made";
    }
    EXPECT_EQ(unplanned_waits(), 0) << "no menu loop waited for input";
    key();
    pump();
    EXPECT_EQ(app.blank_state, 0);
}

// The first blanking after start has no old grace reference: the first input during the
// first photo's expansion stops it, and the posted space key wakes at once.
TEST_F(WakeRulesTest, InputDuringTheFirstPhotosExpansionWakesAtOnce) {
    for (BOOL password_back : {0, 1}) {
        SCOPED_TRACE(password_back);
        start_program();
        ASSERT_EQ(app.wake_since, 0u);
        app.password_back = password_back;
        lstrcpy(app.password, "abc");
        decoder.key_during_decode = true;
        bool dialog_at_once = false;
        const DWORD started = GetTickCount();
        if (password_back) {
            then([&] {
                dialog_at_once = password_dialog() && GetTickCount() == started;
                type("abc");
                press(VK_RETURN);
            });
        }
        start_blanking();
        EXPECT_EQ(app.blank_state, 1) << "blanking still gets as far as the photo";
        EXPECT_EQ(app.input_seen, 1);
        EXPECT_TRUE(transitions.calls.empty()) << "the photo was given up";
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, app.hwnd_full, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
        EXPECT_EQ(msg.wParam, VK_SPACE);
        EXPECT_EQ(msg.lParam, 0);

        pump();
        EXPECT_EQ(app.blank_state, 0);
        EXPECT_EQ(GetTickCount(), started);
        if (password_back) {
            EXPECT_TRUE(dialog_at_once);
            EXPECT_EQ(app.password_ok, 1);
        }
        EXPECT_EQ(cursor_count(), 0);
    }
}

TEST_F(WakeRulesTest, AKeyDuringALaterExpansionWithinItsGraceIsRemovedAndLost) {
    blank_at_a_tick();
    app.display_mode = DISPLAY_CYCLE_FX;
    app.cycle_delay = 1;
    decoder.key_during_decode = true;
    std::vector<UINT> keys_to_full;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_full && d.message >= WM_KEYFIRST && d.message <= WM_KEYLAST) {
            keys_to_full.push_back(d.message);
        }
    });

    // 1000 ms after the first photo came up: inside the expansion's grace of 1750 ms.
    to_next_tick();
    EXPECT_EQ(decoder.calls, 2);
    EXPECT_EQ(transitions.calls.size(), 4u) << "the photo came up all the same";
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(app.input_seen, 0);
    EXPECT_TRUE(keys_to_full.empty()) << "the key never reached the window";
    EXPECT_EQ(app.wake_since, blanked_at);

    // 2000 ms after: the grace is over, the key stops the photo and the display ends.
    to_next_tick();
    win16::inspect::observe_deliveries({});
    EXPECT_EQ(decoder.calls, 3);
    EXPECT_EQ(transitions.calls.size(), 4u);
    EXPECT_EQ(app.blank_state, 0);
    ASSERT_FALSE(keys_to_full.empty());
    EXPECT_EQ(keys_to_full.front(), WM_KEYDOWN) << "the posted space key";
}

// One try per opening: a wrong password, Esc or Close keep the photo up and start a new
// grace; then only a key with input_seen could bring the dialog back within it.
TEST_F(WakeRulesTest, ARefusedPasswordKeepsTheScreenLockedWithANewGrace) {
    const struct {
        const char* what;
        void (*answer)();
    } answers[] = {
        {"a wrong password",
         [] {
             type("abd");
             press(VK_RETURN);
         }},
        {"the right one in another case",
         [] {
             type("ABC");
             press(VK_RETURN);
         }},
        {"Esc", [] { press(VK_ESCAPE); }},
        {"Close", [] { press(VK_F4, true); }},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        blank_at_a_tick();
        app.password_back = 1;
        lstrcpy(app.password, "abc");
        at(blanked_at + 2000);
        int cursor_in_dialog = -5;
        then([&] {
            cursor_in_dialog = cursor_count();
            win16::advance_virtual_clock(300);  // the user takes a moment
            answer.answer();
        });
        key();
        pump();
        const DWORD closed = blanked_at + 2300;
        EXPECT_EQ(cursor_in_dialog, 0) << "the pointer shows while the dialog is open";
        EXPECT_FALSE(password_dialog());
        EXPECT_EQ(app.blank_state, 1);
        EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
        EXPECT_EQ(GetActiveWindow(), app.hwnd_full);
        EXPECT_EQ(cursor_count(), -1);
        EXPECT_EQ(app.wake_since, closed);

        at(closed + 999);
        move();
        key();
        pump();
        EXPECT_EQ(app.blank_state, 1) << "within the new grace nothing counts";
        EXPECT_EQ(unplanned_waits(), 0);

        at(closed + 1000);
        then([] {
            type("abc");
            press(VK_RETURN);
        });
        key();
        pump();
        EXPECT_EQ(app.blank_state, 0);
        EXPECT_EQ(cursor_count(), 0);
    }
}

// Held keys and a flood of pointer motion past the grace end the display once, through one
// dialog at most, and leave the cursor's show count where it was.
TEST_F(WakeRulesTest, InputFasterThanItIsReadWakesOnce) {
    for (BOOL password_back : {0, 1}) {
        SCOPED_TRACE(password_back);
        blank_at_a_tick();
        app.password_back = password_back;
        lstrcpy(app.password, "abc");
        at(blanked_at + 3000);
        int dialogs = 0;
        win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
            if (d.message == WM_INITDIALOG) ++dialogs;
        });
        if (password_back) {
            then([] {
                type("abc");
                press(VK_RETURN);
            });
        }
        for (int i = 0; i < 400; ++i) move_to(i % 640, (i * 7) % 480);
        win16::host::InputEvent held;
        held.kind = win16::host::InputKind::KeyDown;
        held.vk = 'Q';
        held.ch = 'q';
        for (int i = 0; i < 200; ++i) win16::user::inject_input(held);
        pump();
        win16::inspect::observe_deliveries({});
        EXPECT_EQ(app.blank_state, 0);
        EXPECT_EQ(dialogs, password_back ? 1 : 0);
        EXPECT_EQ(cursor_count(), 0);
        EXPECT_TRUE(IsWindow(app.hwnd_main));
        EXPECT_EQ(unplanned_waits(), 0);
        held.kind = win16::host::InputKind::KeyUp;
        win16::user::inject_input(held);
        pump();
    }
}

}  // namespace
}  // namespace blanking_test
