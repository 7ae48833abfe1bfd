// Entering and leaving the full-screen display: the order of start_blanking's and
// end_blanking's steps as the windows see them, the full-screen window's own messages, and
// a full-screen window that is closed and made again.
#include <windows.h>

#include <vector>

#include "blanking/blanking.h"
#include "blanking/photo_choice.h"
#include "blanking_fixture.h"
#include "shell/app_state.h"

namespace blanking_test {
namespace {

using win16::display::Depth;
using win16::display::Mode;

class BlankingOrderTest : public BlankingTest {
protected:
    // A control inside the main window, as the settings dialog's controls are.
    static HWND make_control() {
        WNDCLASS stand_in{};
        stand_in.lpfnWndProc = DefWindowProc;
        stand_in.hInstance = app.h_instance;
        stand_in.lpszClassName = "stand_in";
        RegisterClass(&stand_in);
        const HWND control = CreateWindow("stand_in", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, app.hwnd_main,
                                          HMENU(2010), app.h_instance, NULL);
        EXPECT_TRUE(control);
        return control;
    }

    // A key after the grace: the display ends (no password asked).
    void wake() {
        advance(1000);
        press('A');
        pump();
        ASSERT_EQ(app.blank_state, 0);
    }
};

TEST_F(BlankingOrderTest, StartBlankingCoversTheScreenHidesTheCursorAndPutsUpTheFirstPhoto) {
    start_program();
    const HWND control = make_control();
    SetFocus(control);
    app.display_mode = DISPLAY_CYCLE;
    app.sequence_pos = 3;
    win16::advance_virtual_clock(250);  // between two ticks
    const DWORD started = GetTickCount();

    struct {
        std::int16_t blank_state = 0;
        int cursor = 0;
        bool shown = false, active = false, painted = false;
        BOOL first_photo = 0;
        std::int16_t sequence_pos = -1;
    } during;
    bool painted = false;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_full && d.message == WM_PAINT) painted = true;
    });
    decoder.during = [&] {
        during = {app.blank_state,
                  cursor_count(),
                  IsWindowVisible(app.hwnd_full) != 0,
                  GetActiveWindow() == app.hwnd_full,
                  painted,
                  app.first_photo,
                  app.sequence_pos};
        win16::advance_virtual_clock(400);  // the photo takes its time
    };

    start_blanking();
    win16::inspect::observe_deliveries({});
    EXPECT_EQ(app.focus_before_blank, control);
    EXPECT_EQ(during.blank_state, -1);
    EXPECT_EQ(during.cursor, -1);
    EXPECT_TRUE(during.shown);
    EXPECT_TRUE(during.active);
    EXPECT_TRUE(during.painted) << "the window is painted black before the photo is decoded";
    EXPECT_EQ(during.first_photo, 1);
    EXPECT_EQ(during.sequence_pos, 0) << "\"Cycle photos\" starts over";
    EXPECT_EQ(decoder.paths, std::vector<std::string>{"C:\\VMR\\VMR001.IMJ"});
    EXPECT_EQ(transitions.calls.size(), 2u);
    EXPECT_EQ(app.wake_since, started + 400) << "the grace starts once the photo is up";
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(app.first_photo, 0);
    EXPECT_EQ(GetFocus(), app.hwnd_full);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, app.hwnd_full, 0, 0, PM_NOREMOVE)) << "nothing posted after an undisturbed photo";
}

TEST_F(BlankingOrderTest, EndBlankingGivesBackFocusCursorAndIdleTimeBeforeTheWindowGoes) {
    start_program();
    const HWND control = make_control();
    SetFocus(control);
    app.display_mode = DISPLAY_CYCLE;
    blank_now();
    app.sequence_pos = 2;
    app.input_seen = 1;  // cleared last of all

    struct {
        bool seen = false;
        std::int16_t blank_state = 1;
        int cursor = -1;
        DWORD idle_since = 0;
        HWND focus;
        BOOL input_seen = 0;
    } at_hide;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_full && d.message == WM_SHOWWINDOW && d.wParam == FALSE && !at_hide.seen) {
            at_hide = {true, app.blank_state, cursor_count(), app.idle_since, GetFocus(), app.input_seen};
        }
    });
    advance(1000);
    app.idle_since = 0;
    press('A');
    pump();
    win16::inspect::observe_deliveries({});

    ASSERT_TRUE(at_hide.seen);
    EXPECT_EQ(at_hide.blank_state, 0);
    EXPECT_EQ(at_hide.cursor, 0);
    EXPECT_EQ(at_hide.idle_since, GetTickCount());
    EXPECT_EQ(at_hide.focus, control) << "the focus goes back before the window is hidden";
    EXPECT_EQ(at_hide.input_seen, 1);
    EXPECT_EQ(app.input_seen, 0);
    EXPECT_FALSE(IsWindowVisible(app.hwnd_full));
    EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
    EXPECT_EQ(GetFocus(), control);
    EXPECT_EQ(cursor_count(), 0);
    EXPECT_EQ(app.wake_since, 0u) << "a wake past the grace leaves the reference cleared";
    EXPECT_EQ(app.sequence_pos, 2);
}

// A minimised main window has no focus to give back; the full-screen window still covers
// the screen and takes the keys, and afterwards the main window is as it was.
TEST_F(BlankingOrderTest, BlankingWhileTheMainWindowIsMinimised) {
    start_program();
    ShowWindow(app.hwnd_main, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(app.hwnd_main));
    ASSERT_EQ(GetFocus(), HWND{});
    blank_now();
    EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
    EXPECT_EQ(GetActiveWindow(), app.hwnd_full);
    EXPECT_EQ(GetFocus(), app.hwnd_full);
    EXPECT_EQ(app.blank_state, 1);

    wake();
    EXPECT_TRUE(IsIconic(app.hwnd_main));
    EXPECT_FALSE(IsWindowVisible(app.hwnd_full));
    EXPECT_EQ(GetFocus(), HWND{});
    EXPECT_EQ(cursor_count(), 0);
}

std::vector<COLORREF> hardware_colors() {
    std::vector<COLORREF> colors;
    for (WORD i = 0; i < 16; ++i) colors.push_back(hardware_color(i));
    return colors;
}

TEST_F(BlankingOrderTest, TheVgaHasItsStandardColoursBackWhenTheDisplayEnds) {
    start_program(Mode{640, 480, Depth::Colors16});
    decoder.bit_count = 4;
    const std::vector<COLORREF> standard = hardware_colors();
    blank_now();
    ASSERT_EQ(hardware_color(1), decoder.color) << "the photo brought its own colours";

    std::vector<COLORREF> at_hide;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_full && d.message == WM_SHOWWINDOW && d.wParam == FALSE) at_hide = hardware_colors();
    });
    wake();
    win16::inspect::observe_deliveries({});
    EXPECT_EQ(at_hide, standard) << "the colours come back first";
    EXPECT_EQ(hardware_colors(), standard);
}

// Nothing but the wake step ends the locked screen: the keyboard's Close, a close request
// passed on from the desktop, or a stray WM_CLOSE, to either window, leave the photo up.
TEST_F(BlankingOrderTest, CloseRequestsOnTheLockedScreenChangeNothing) {
    const struct {
        const char* what;
        void (*request)();
    } cases[] = {
        {"Alt+F4", [] { press(VK_F4, true); }},
        {"SC_CLOSE", [] { SendMessage(app.hwnd_full, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"SC_CLOSE from the mouse", [] { SendMessage(app.hwnd_full, WM_SYSCOMMAND, SC_CLOSE | HTCAPTION, 0); }},
        {"WM_CLOSE", [] { PostMessage(app.hwnd_full, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE to the main window", [] { SendMessage(app.hwnd_main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"WM_CLOSE to the main window", [] { PostMessage(app.hwnd_main, WM_CLOSE, 0, 0); }},
    };
    for (BOOL password_back : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(password_back);
            start_program();
            app.password_back = password_back;
            blank_now();
            advance(3000);  // long past the grace
            c.request();
            pump();
            EXPECT_TRUE(IsWindow(app.hwnd_full));
            EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
            EXPECT_TRUE(IsWindow(app.hwnd_main));
            EXPECT_EQ(app.blank_state, 1);
            EXPECT_EQ(cursor_count(), -1);
            EXPECT_EQ(unplanned_waits(), 0) << "no password dialog either";
        }
    }
}

TEST_F(BlankingOrderTest, AFullScreenWindowClosedWhileNotBlankingIsMadeAgain) {
    start_program();
    const HWND closed = app.hwnd_full;
    SendMessage(closed, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(closed));
    ASSERT_TRUE(IsWindow(app.hwnd_main));

    blank_now();
    ASSERT_TRUE(IsWindow(app.hwnd_full));
    EXPECT_NE(app.hwnd_full, closed);
    const auto full = win16::inspect::window(app.hwnd_full);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->class_name, "fs_class");
    EXPECT_EQ(full->owner, app.hwnd_main);
    EXPECT_TRUE(full->visible);
    EXPECT_EQ(full->outer.left, 0);
    EXPECT_EQ(full->outer.top, 0);
    EXPECT_EQ(full->outer.right, 640);
    EXPECT_EQ(full->outer.bottom, 480);
    EXPECT_EQ(GetActiveWindow(), app.hwnd_full);
    EXPECT_EQ(decoder.calls, 1);
    EXPECT_EQ(app.blank_state, 1);

    wake();
    EXPECT_TRUE(IsWindow(app.hwnd_full)) << "hidden, not destroyed";
    EXPECT_FALSE(IsWindowVisible(app.hwnd_full));

    // The end of the Windows session takes it in any case, also while blanking.
    blank_now();
    SendMessage(app.hwnd_full, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(IsWindow(app.hwnd_full));
}

TEST_F(BlankingOrderTest, WithoutAFullScreenWindowStartBlankingChangesNothing) {
    start_program();
    SendMessage(app.hwnd_full, WM_CLOSE, 0, 0);
    ASSERT_TRUE(UnregisterClass("fs_class", app.h_instance));
    const HWND focus = GetFocus();
    app.focus_before_blank = HWND(0x4242);

    start_blanking();
    pump();
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(cursor_count(), 0);
    EXPECT_EQ(app.focus_before_blank, HWND(0x4242));
    EXPECT_EQ(decoder.calls, 0);
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
}

// Until the photo is up, and after the display has ended, keys and the mouse on the
// full-screen window are nobody's business.
TEST_F(BlankingOrderTest, InputBeforeThePhotoIsUpOrAfterTheDisplayEndedChangesNothing) {
    const struct {
        UINT message;
        WPARAM wParam;
    } inputs[] = {{WM_KEYDOWN, 'A'}, {WM_KEYDOWN, VK_SPACE},       {WM_KEYDOWN, VK_F1},
                  {WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_RBUTTONDOWN, MK_RBUTTON}};
    auto send_all = [&] {
        for (const auto& input : inputs) SendMessage(app.hwnd_full, input.message, input.wParam, 0);
    };

    start_program();
    app.password_back = 1;
    app.input_seen = 1;
    app.wake_since = 1234;
    ShowWindow(app.hwnd_full, SW_SHOWNA);  // even where it could be seen
    send_all();
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(app.wake_since, 1234u);
    EXPECT_EQ(cursor_count(), 0);
    EXPECT_EQ(unplanned_waits(), 0);
    ShowWindow(app.hwnd_full, SW_HIDE);

    // While the first photo decodes (the old reference still less than 1750 ms old, so the
    // decoder's own look at the queue does not stop it).
    app.wake_since = GetTickCount() - 100;
    const DWORD armed = app.wake_since;
    DWORD during_reference = 0;
    decoder.during = [&] {
        send_all();
        during_reference = app.wake_since;
    };
    start_blanking();
    EXPECT_EQ(during_reference, armed);
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(cursor_count(), -1);
    EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
    EXPECT_EQ(unplanned_waits(), 0);
}

}  // namespace
}  // namespace blanking_test
