// The main window keeps the keyboard focus where it was across deactivation, and Tab
// released on the main window itself sends the focus into the settings dialog.
#include <vector>

#include "program_fixture.h"

namespace shell_test {
namespace {

class FocusTest : public ProgramTest {
protected:
    // A control inside the main window, as the settings dialog's controls are.
    static HWND make_control(int id) {
        // Registered anew for each test (the session forgets its classes); a second
        // registration in the same test fails harmlessly.
        WNDCLASS stand_in{};
        stand_in.lpfnWndProc = DefWindowProc;
        stand_in.hInstance = app.h_instance;
        stand_in.lpszClassName = "stand_in";
        RegisterClass(&stand_in);
        const HWND control = CreateWindow("stand_in", "Stand-in", WS_CHILD | WS_VISIBLE, 10, 10 + 30 * (id % 4), 80, 24,
                                          app.hwnd_main, HMENU(static_cast<WORD>(id)), app.h_instance, NULL);
        EXPECT_TRUE(control);
        return control;
    }
    // Which windows got WM_SETFOCUS, in order, while `action` ran.
    static std::vector<HWND> focus_changes(const std::function<void()>& action) {
        std::vector<HWND> gained;
        win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
            if (d.message == WM_SETFOCUS) gained.push_back(d.hwnd);
        });
        action();
        win16::inspect::observe_deliveries({});
        return gained;
    }
};

TEST_F(FocusTest, DeactivationRemembersTheFocusAndActivationGivesItBack) {
    HWND control;
    then([&] {
        // The first activation found nothing to restore: the focus stayed where the
        // settings dialog put it, on its first tab stop.
        EXPECT_EQ(app.main_focus, HWND{});
        EXPECT_EQ(GetFocus(), GetDlgItem(app.hwnd_settings, 2016));
        control = make_control(77);
        SetFocus(control);
        win16::user::set_dos_box_active(true);  // another application takes the activation
        EXPECT_EQ(app.main_focus, control);
        EXPECT_NE(GetActiveWindow(), app.hwnd_main);
        EXPECT_EQ(GetFocus(), HWND{});
    });
    then([&] {
        const auto gained = focus_changes([] { win16::user::set_dos_box_active(false); });
        EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
        EXPECT_EQ(GetFocus(), control);
        ASSERT_FALSE(gained.empty());
        EXPECT_EQ(gained.back(), control);
    });
    EXPECT_EQ(run_program(), 0);
}

TEST_F(FocusTest, TabReleasedOnTheMainWindowMovesTheFocusIntoTheSettings) {
    then([&] {
        // Nothing remembered: the settings dialog takes the focus and hands it to the
        // control it last had, its first tab stop.
        ASSERT_TRUE(app.hwnd_settings);
        SetFocus(app.hwnd_main);
        press(VK_TAB);
    });
    then([&] { EXPECT_EQ(GetFocus(), GetDlgItem(app.hwnd_settings, 2016)); });
    HWND real_settings;
    HWND settings;
    HWND remembered;
    std::vector<HWND> gained;
    auto record_focus = [&] {
        gained.clear();
        win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
            if (d.message == WM_SETFOCUS) gained.push_back(d.hwnd);
        });
    };
    then([&] {
        // With a settings window and a remembered focus: the focus passes through the first
        // to the second.
        settings = make_control(2000);
        remembered = make_control(2001);
        real_settings = app.hwnd_settings;
        app.hwnd_settings = settings;
        app.main_focus = remembered;
        SetFocus(app.hwnd_main);
        record_focus();
        press(VK_TAB);
    });
    then([&] {
        win16::inspect::observe_deliveries({});
        const std::vector<HWND> expected = {settings, remembered};
        EXPECT_EQ(gained, expected);
        EXPECT_EQ(GetFocus(), remembered);
        // Any other key released on the main window only returns to the remembered focus.
        SetFocus(app.hwnd_main);
        record_focus();
        press(VK_SPACE);
    });
    then([&] {
        win16::inspect::observe_deliveries({});
        EXPECT_EQ(gained, std::vector<HWND>{remembered});
        app.hwnd_settings = real_settings;  // the stand-in is no dialog to destroy
    });
    EXPECT_EQ(run_program(), 0);
}

}  // namespace
}  // namespace shell_test
