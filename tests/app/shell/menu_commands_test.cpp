// The Help menu's commands and the About box, sent to the running program's main window.
#include <string>
#include <vector>

#include "program_fixture.h"
#include "win16/runtime.h"

namespace shell_test {
namespace {

class MenuCommandsTest : public ProgramTest {};

TEST_F(MenuCommandsTest, AboutBoxIsModalAndClosesWithEscOrItsOkButton) {
    std::size_t proc_instances = 0;
    HWND about;
    auto open_about = [&] {
        proc_instances = win16::live_proc_instances();
        PostMessage(app.hwnd_main, WM_COMMAND, 400, 0);
    };
    auto check_about = [&] {
        about = GetActiveWindow();
        ASSERT_NE(about, app.hwnd_main);
        EXPECT_EQ(window_text(about), "About");
        EXPECT_EQ(GetParent(about), app.hwnd_main) << "owned by the main window";
        EXPECT_FALSE(IsWindowEnabled(app.hwnd_main)) << "modal: the owner takes no input";
        const HWND ok = GetDlgItem(about, IDOK);
        ASSERT_TRUE(ok);
        EXPECT_EQ(window_text(ok), "&Ok");
        EXPECT_EQ(GetFocus(), ok) << "the default button has the focus";
        bool title_seen = false;
        for (const auto& control : win16::inspect::children(about)) title_seen |= control.title == "Screen Saver";
        EXPECT_TRUE(title_seen);
    };
    auto check_closed = [&] {
        EXPECT_FALSE(IsWindow(about));
        EXPECT_TRUE(IsWindowEnabled(app.hwnd_main));
        EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
        EXPECT_EQ(win16::live_proc_instances(), proc_instances) << "the procedure instance is freed";
    };
    then(open_about);
    then([&] {
        check_about();
        press(VK_ESCAPE);
    });
    then([&] {
        check_closed();
        open_about();
    });
    then([&] {
        check_about();
        click(GetDlgItem(about, IDOK));
    });
    then(check_closed);
    EXPECT_EQ(run_program(), 0);
}

// The pixels of the help window's text, below its button bar.
std::vector<COLORREF> help_text_pixels(HWND help) {
    UpdateWindow(help);
    RECT client;
    GetClientRect(help, &client);
    std::vector<COLORREF> pixels;
    const HDC dc = GetDC(help);
    for (int y = 40; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(help, dc);
    return pixels;
}

// The contents topic, then its n-th link followed by keyboard.
std::vector<COLORREF> linked_topic_pixels(HWND help, int link) {
    SendMessage(help, WM_COMMAND, 1, 0);  // the Contents button
    for (int i = 0; i < link; ++i) SendMessage(help, WM_KEYDOWN, VK_TAB, 0);
    SendMessage(help, WM_KEYDOWN, VK_RETURN, 0);
    return help_text_pixels(help);
}

TEST_F(MenuCommandsTest, HelpCommandsOpenTheirTopicsAndTheEndClosesHelp) {
    HWND help;
    then([&] {
        EXPECT_FALSE(FindWindow("win16_help", NULL));
        SendMessage(app.hwnd_main, WM_COMMAND, 301, 0);
        help = FindWindow("win16_help", NULL);
        ASSERT_TRUE(help);
        EXPECT_TRUE(IsWindowVisible(help));
        EXPECT_EQ(window_text(help), "Vistamere Help");
        const auto controls = help_text_pixels(help);
        SendMessage(app.hwnd_main, WM_COMMAND, 302, 0);
        EXPECT_EQ(FindWindow("win16_help", NULL), help) << "one help window";
        const auto procedures = help_text_pixels(help);
        SendMessage(app.hwnd_main, WM_COMMAND, 300, 0);
        const auto contents = help_text_pixels(help);
        EXPECT_NE(controls, procedures);
        EXPECT_NE(controls, contents);
        EXPECT_NE(procedures, contents);
        // The contents' first two links lead to the same two topics.
        EXPECT_EQ(linked_topic_pixels(help, 1), controls);
        EXPECT_EQ(linked_topic_pixels(help, 2), procedures);
        SendMessage(help, WM_COMMAND, 1, 0);
        EXPECT_EQ(help_text_pixels(help), contents);

        SendMessage(app.hwnd_main, WM_COMMAND, 303, 0);
        EXPECT_EQ(window_text(help), "Using Help");
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(IsWindow(help)) << "the program's end closes help";
}

TEST_F(MenuCommandsTest, OtherCommandsDoNothing) {
    then([&] {
        for (const WPARAM id : {0, 299, 304, 399, 401, 2017}) {
            EXPECT_EQ(SendMessage(app.hwnd_main, WM_COMMAND, id, 0), 0);
        }
        EXPECT_EQ(win16::inspect::top_level_windows().size(), 2u);
        EXPECT_EQ(GetActiveWindow(), app.hwnd_main);
    });
    EXPECT_EQ(run_program(), 0);
}

constexpr const char* kSavedIni = "[Vistamere]\r\nBLANKER_DELAY=500\r\n";

TEST_F(MenuCommandsTest, EndSessionWritesTheSettingsOnlyWhenChanged) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        write_win_ini(kSavedIni);
        host.close_posted = false;
        then([&] {
            EXPECT_EQ(app.blanker_delay, 120) << "clamped at load";
            app.settings_dirty = changed;
            host.close_posted = true;  // the end of the session ends it, not a close
            PostMessage(app.hwnd_main, WM_ENDSESSION, 0, 0);
        });
        EXPECT_EQ(run_program(), 0);
        const std::string ini = win_ini();
        if (changed) {
            EXPECT_NE(ini.find("BLANKER_DELAY=120"), std::string::npos) << ini;
            EXPECT_NE(ini.find("DISPLAY=2003"), std::string::npos) << ini;
        } else {
            EXPECT_EQ(ini, kSavedIni);
        }
        win16::user::reset_window_manager();
        app = AppState{};
    }
}

}  // namespace
}  // namespace shell_test
