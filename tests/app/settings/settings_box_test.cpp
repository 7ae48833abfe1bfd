// The settings dialog in the running program: its controls as the template lays them out,
// what each command sets and leaves, the spin arrows, the photo list and the start-up state.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../settings_box_layout.h"
#include "settings_fixture.h"
#include "shell/app_state.h"
#include "win16/inspect.h"

namespace settings_test {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// What the dialog shows of the settings it mirrors.
struct Shown {
    bool autoload, enabled, fx, cycle, selected, color, gray, list_enabled;
    bool operator==(const Shown&) const = default;
};

Shown shown() {
    auto checked = [](int id) { return IsDlgButtonChecked(app.hwnd_settings, id) != 0; };
    return Shown{
        checked(2016), checked(2002), checked(2003), checked(2004),
        checked(2005), checked(2020), checked(2021), IsWindowEnabled(GetDlgItem(app.hwnd_settings, 2018)) != 0};
}

std::string text_of(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

class SettingsBoxTest : public SettingsTest {};

// With the system font's base units of 8 and 16, a dialog unit is 2 pixels either way.
TEST_F(SettingsBoxTest, ControlsMatchTheTemplateAndTheDialogFillsTheClientArea) {
    write_win_ini("[Vistamere]\r\nDISPLAY=2005\r\n");  // the list enabled, as the template has it
    then([&] {
        ASSERT_TRUE(app.hwnd_settings);
        EXPECT_EQ(GetParent(app.hwnd_settings), app.hwnd_main);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(app.hwnd_settings, GWL_STYLE)), kChild);
        RECT outer;
        GetWindowRect(app.hwnd_settings, &outer);
        POINT origin{0, 0};
        ClientToScreen(app.hwnd_main, &origin);
        EXPECT_EQ(outer.left, origin.x);
        EXPECT_EQ(outer.top, origin.y);
        EXPECT_EQ(outer.right - outer.left, 396);
        EXPECT_EQ(outer.bottom - outer.top, 324);

        const auto controls = win16::inspect::children(app.hwnd_settings);
        const auto& layout = settings_box_layout::kControls;
        ASSERT_EQ(controls.size(), layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const settings_box_layout::Control& want = layout[i];
            const auto& have = controls[i];
            SCOPED_TRACE(std::string("control ") + std::to_string(i + 1) + " " + want.text);
            EXPECT_EQ(static_cast<std::int16_t>(have.id), want.id);
            EXPECT_EQ(have.class_name, want.class_name);
            EXPECT_EQ(have.style, kChild | want.style);
            // The two delays' number boxes show the settings they hold.
            const bool delay = want.id == 2007 || want.id == 2008;
            EXPECT_EQ(have.title, delay ? " 10" : want.text);
            POINT at{have.outer.left, have.outer.top};
            ScreenToClient(app.hwnd_settings, &at);
            EXPECT_EQ(at.x, 2 * want.x);
            EXPECT_EQ(at.y, 2 * want.y);
            EXPECT_EQ(have.outer.right - have.outer.left, 2 * want.cx);
            EXPECT_EQ(have.outer.bottom - have.outer.top, 2 * want.cy);
        }
        EXPECT_FALSE(GetDlgItem(app.hwnd_settings, 2006)) << "the photo of the month has no button";
        // The first tab stop has the focus.
        EXPECT_EQ(GetFocus(), control(2016));
    });
    EXPECT_EQ(run(), 0);
}

// Every label the template gives a static or a push button fits its control on one line, as
// the dialog was laid out for the system font.
TEST_F(SettingsBoxTest, EveryLabelFitsItsControl) {
    then([&] {
        for (const auto& have : win16::inspect::children(app.hwnd_settings)) {
            const bool label = have.class_name == "static" ||
                               (have.class_name == "button" && (have.style & 0x0F) == BS_PUSHBUTTON);
            if (!label || have.title.empty()) continue;
            std::string shown;
            for (char c : have.title) {
                if (c != '&') shown += c;
            }
            HDC dc = GetDC(have.hwnd);
            const int width = LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size())));
            ReleaseDC(have.hwnd, dc);
            EXPECT_LE(width, have.client_w) << have.title;
        }
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(SettingsBoxTest, TheDialogShowsTheSettingsAtStart) {
    const struct {
        const char* ini;
        Shown shown;
        std::int16_t display_mode, color_mode;
    } cases[] = {
        {"", {false, true, true, false, false, true, false, false}, 2003, 2020},
        {"AUTOLOAD=1\r\nENABLED=0\r\nDISPLAY=2004\r\nCOLOR FLAG=2021\r\n",
         {true, false, false, true, false, false, true, false},
         2004,
         2021},
        {"DISPLAY=2005\r\n", {false, true, false, false, true, true, false, true}, 2005, 2020},
        // The photo of the month has no button: none of the three is marked.
        {"DISPLAY=2006\r\n", {false, true, false, false, false, true, false, false}, 2006, 2020},
        // Out of range: the first button of each group is marked; the fields keep their values.
        {"DISPLAY=0\r\nCOLOR FLAG=7\r\n", {false, true, true, false, false, true, false, false}, 0, 7},
        {"DISPLAY=2010\r\nENABLED=5\r\n", {false, true, true, false, false, true, false, false}, 2010, 2020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        write_win_ini(std::string("[Vistamere]\r\n") + c.ini);
        then([&] {
            EXPECT_EQ(shown(), c.shown);
            EXPECT_EQ(app.display_mode, c.display_mode);
            EXPECT_EQ(app.color_mode, c.color_mode);
            EXPECT_EQ(app.settings_dirty, 0);
        });
        EXPECT_EQ(run_again(), 0);
    }
}

// Each command with what it sets, and what it leaves as it was.
TEST_F(SettingsBoxTest, EachCommandSetsItsFieldAndMarksTheSettings) {
    const struct {
        int id;
        std::int16_t AppState::*field;
        std::int16_t before, after;
        bool list_enabled;
    } cases[] = {
        {2002, &AppState::enabled, 1, 0, false},           {2004, &AppState::display_mode, 2003, 2004, false},
        {2005, &AppState::display_mode, 2003, 2005, true}, {2003, &AppState::display_mode, 2003, 2003, false},
        {2021, &AppState::color_mode, 2020, 2021, false},  {2020, &AppState::color_mode, 2020, 2020, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        then([&] {
            EXPECT_EQ(app.*c.field, c.before);
            click_control(c.id);
        });
        then([&] {
            EXPECT_EQ(app.*c.field, c.after);
            EXPECT_EQ(app.settings_dirty, 1);
            EXPECT_EQ(IsWindowEnabled(control(2018)) != 0, c.list_enabled);
            // The boxes mark themselves: a radio button its choice, the switch its new value.
            EXPECT_EQ(IsDlgButtonChecked(app.hwnd_settings, c.id) != 0, c.id != 2002);
        });
        EXPECT_EQ(run_again(), 0);
    }
}

TEST_F(SettingsBoxTest, ScreenSaverOnFlipsTheFieldNotTheBoxValue) {
    write_win_ini("[Vistamere]\r\nENABLED=5\r\n");
    then([&] { click_control(2002); });
    then([&] {
        EXPECT_EQ(app.enabled, 0);
        EXPECT_EQ(IsDlgButtonChecked(app.hwnd_settings, 2002), 0u);
        click_control(2002);
    });
    then([&] {
        EXPECT_EQ(app.enabled, 1);
        EXPECT_EQ(IsDlgButtonChecked(app.hwnd_settings, 2002), 1u);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_NE(win_ini().find("ENABLED=1"), std::string::npos) << win_ini();
}

TEST_F(SettingsBoxTest, EnterAndEscChangeNothingAndOkMinimises) {
    then([&] {
        ASSERT_EQ(GetFocus(), control(2016));
        press(VK_RETURN);
        press(VK_ESCAPE);
    });
    then([&] {
        EXPECT_EQ(app.settings_dirty, 0);
        EXPECT_FALSE(IsIconic(app.hwnd_main));
        EXPECT_TRUE(IsWindowVisible(app.hwnd_settings));
        EXPECT_EQ(app.autoload, 0);
        EXPECT_EQ(app.enabled, 1);
        click_control(2011);
    });
    then([&] {
        EXPECT_TRUE(IsIconic(app.hwnd_main));
        EXPECT_TRUE(IsWindow(app.hwnd_main)) << "the program goes on";
        EXPECT_EQ(app.settings_dirty, 0) << "nothing is saved by Ok";
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(win_ini(), "");
}

TEST_F(SettingsBoxTest, SpinArrowsStopAt120And1AndEveryNotificationMarks) {
    write_win_ini("[Vistamere]\r\nBLANKER_DELAY=120\r\nCYCLE_DELAY=1\r\n");
    std::vector<win16::inspect::Delivery> seen;
    auto record = [&] {
        seen.clear();
        win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
            const bool number_box = d.hwnd == control(2008) || d.hwnd == control(2007);
            if (d.message == WM_VSCROLL || (d.message == WM_SETTEXT && number_box)) seen.push_back(d);
        });
    };
    then([&] {
        EXPECT_EQ(text_of(control(2008)), " 120");
        EXPECT_EQ(text_of(control(2007)), " 1");
        record();
        click_spin(2010, true);
    });
    then([&] {
        win16::inspect::observe_deliveries({});
        EXPECT_EQ(app.blanker_delay, 120);
        EXPECT_EQ(text_of(control(2008)), " 120");
        EXPECT_EQ(app.settings_dirty, 1);
        // Line up, then end of scroll: the box's text is set after each.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].message, WM_VSCROLL);
        EXPECT_EQ(seen[0].wParam, SB_LINEUP);
        EXPECT_EQ(seen[1].message, WM_SETTEXT);
        EXPECT_EQ(seen[2].message, WM_VSCROLL);
        EXPECT_EQ(seen[2].wParam, SB_ENDSCROLL);
        EXPECT_EQ(seen[3].message, WM_SETTEXT);
        click_spin(2009, false);
    });
    then([&] {
        EXPECT_EQ(app.cycle_delay, 1);
        EXPECT_EQ(text_of(control(2007)), " 1");
        click_spin(2010, false);
        click_spin(2009, true);
    });
    then([&] {
        EXPECT_EQ(app.blanker_delay, 119);
        EXPECT_EQ(text_of(control(2008)), " 119");
        EXPECT_EQ(app.cycle_delay, 2);
        EXPECT_EQ(text_of(control(2007)), " 2");
    });
    EXPECT_EQ(run(), 0);
    EXPECT_NE(win_ini().find("BLANKER_DELAY=119"), std::string::npos) << win_ini();
    EXPECT_NE(win_ini().find("CYCLE_DELAY=2"), std::string::npos) << win_ini();
}

TEST_F(SettingsBoxTest, AnEndOfScrollAloneStillMarksTheSettings) {
    then([&] {
        SendMessage(app.hwnd_settings, WM_VSCROLL, SB_ENDSCROLL, MAKELPARAM(0, control(2010).value));
        EXPECT_EQ(app.blanker_delay, 10);
        EXPECT_EQ(app.settings_dirty, 1);
    });
    EXPECT_EQ(run(), 0);
}

// The list's display names sort otherwise than the file names: the entry chosen is the one
// whose name the item shows, and choosing it marks nothing.
TEST_F(SettingsBoxTest, ChoosingAPhotoStoresItsCatalogueIndexWithoutMarking) {
    for (const char* name : {"BEACH.IMJ", "ALPS.IMJ", "XYZ001.IMJ", "ABC002.IMJ", "c003.imj"}) make_photo(name);
    make_photo("RO004.IMJ", "fail", 0444);  // read-only photos are listed too
    write_win_ini("[Vistamere]\r\nDISPLAY=2005\r\nINDEX=2\r\n");
    then([&] {
        ASSERT_EQ(app.photo_count, 6);
        EXPECT_STREQ(app.photo_names[0], "ABC002.IMJ");
        EXPECT_STREQ(app.photo_names[5], "XYZ001.IMJ");
        EXPECT_STREQ(app.photo_names[4], "RO004.IMJ");
        const HWND list = control(2018);
        // The list: "Photo - 001" (XYZ001, 5), "Photo - 002" (ABC002, 0), "Photo - 04."
        // (RO004, 4), "Photo - 3.I" (C003, 3), "Photo - CH." (BEACH, 2), "Photo - S.I" (ALPS, 1).
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "INDEX 2 is BEACH";
        RECT r;
        GetWindowRect(list, &r);
        const int item_height = HIWORD(GetDialogBaseUnits());  // a line of the system font
        vmr_test::click_at(
            POINT{static_cast<std::int16_t>(r.left + 20), static_cast<std::int16_t>(r.top + 1 + item_height / 2)});
    });
    then([&] {
        EXPECT_EQ(SendMessage(control(2018), LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(app.photo_index, 5) << "the first item shows XYZ001.IMJ";
        EXPECT_EQ(app.settings_dirty, 0);
        press(VK_DOWN);
    });
    then([&] {
        EXPECT_EQ(app.photo_index, 0) << "the second item shows ABC002.IMJ";
        EXPECT_EQ(app.settings_dirty, 0);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(win_ini(), "[Vistamere]\r\nDISPLAY=2005\r\nINDEX=2\r\n") << "a new selection alone is not written";
}

TEST_F(SettingsBoxTest, AnEmptyCatalogueListsNothingAndBlankNowShowsBlack) {
    write_win_ini("[Vistamere]\r\nENABLED=0\r\nDISPLAY=2005\r\n");
    then([&] {
        EXPECT_EQ(app.photo_count, 0);
        EXPECT_EQ(SendMessage(control(2018), LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessage(control(2018), LB_GETCURSEL, 0, 0), LB_ERR);
        click_control(2017);
    });
    then([&] {
        // Blank Now blanks whatever "Screen Saver On" says.
        EXPECT_EQ(app.blank_state, 1);
        EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
        ASSERT_EQ(decodes.size(), 1u);
        EXPECT_EQ(decodes[0].path, "C:\\VMR\\") << "no photo to name";
        HDC dc = GetDC(app.hwnd_full);
        EXPECT_EQ(GetPixel(dc, 320, 240), RGB(0, 0, 0));
        ReleaseDC(app.hwnd_full, dc);
        EXPECT_EQ(app.settings_dirty, 0);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(SettingsBoxTest, BlankNowShowsTheSelectedPhoto) {
    make_photo("VMR001.IMJ", photo_text(32, 16, 24));
    make_photo("VMR002.IMJ", photo_text(32, 16, 24));
    write_win_ini("[Vistamere]\r\nDISPLAY=2005\r\nINDEX=1\r\n");
    then([&] { click_control(2017); });
    then([&] {
        EXPECT_EQ(app.blank_state, 1);
        ASSERT_EQ(decodes.size(), 1u);
        EXPECT_EQ(decodes[0].path, "C:\\VMR\\VMR002.IMJ");
        EXPECT_TRUE(decodes[0].had_abort_proc);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(SettingsBoxTest, DestroyingTheDialogForgetsItsHandle) {
    then([&] {
        const HWND dialog = app.hwnd_settings;
        DestroyWindow(dialog);
        EXPECT_EQ(app.hwnd_settings, HWND{});
        EXPECT_FALSE(IsWindow(dialog));
        press(VK_TAB);  // the loop no longer hands anything to the dialog
    });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace settings_test
