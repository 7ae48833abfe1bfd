// The help window with a topic longer than it is tall: a scroll bar, the keyboard and
// WM_VSCROLL (the mouse wheel) reach every line and leave the button bar alone; topics the
// program asks for one after another can be gone Back through; where the window first opens.
#include "help_folder_test.h"
#include "user/help/help_viewer.h"

namespace win16::user::testing {

namespace {

help::Paragraph text(const std::string& words) {
    return {help::ParagraphKind::Text, {{help::SpanKind::Text, words, 0}}};
}

class LongHelp : public HelpFolderTest {
protected:
    void SetUp() override {
        HelpFolderTest::SetUp();
        help::HelpFile file;
        help::Topic contents{"contents", "Long Help", {"Contents"}, {}};
        contents.paragraphs.push_back({help::ParagraphKind::Text, {{help::SpanKind::Link, "Short", 1}}});
        for (int i = 0; i < 40; ++i) {
            contents.paragraphs.push_back(text("Paragraph " + std::to_string(i) +
                                               " runs over more than one line of the help window at its width."));
        }
        file.topics.push_back(contents);
        file.topics.push_back({"short", "Short", {"Short"}, {text("One line.")}});
        write_help("LONG.HLP", file);
        help::HelpFile own;
        own.topics.push_back({"using", "Using Help", {}, {text("Press a link.")}});
        write_help("WINHELP.HLP", own);
    }
    static HWND help_window() { return FindWindow("win16_help", nullptr); }
};

constexpr int kButtonBar = 28;

// Every pixel of the button bar beside the buttons, above its bottom line, is the button face.
bool button_bar_clear(HWND help) {
    UpdateWindow(help);
    RECT client;
    GetClientRect(help, &client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const HDC dc = GetDC(help);
    bool clear = true;
    for (int y = 0; y < kButtonBar - 1 && clear; ++y) {
        for (int x = 160; x < client.right && clear; ++x) clear = GetPixel(dc, x, y) == face;
    }
    ReleaseDC(help, dc);
    return clear;
}

TEST_F(LongHelp, ALongTopicScrollsToItsEndAndAShortOneHasNoScrollBar) {
    ASSERT_TRUE(WinHelp(make_top("owner"), "long.hlp", HELP_INDEX, 0));
    const HWND help = help_window();
    auto state = help::view_state();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->scroll_bar);
    RECT client;
    GetClientRect(help, &client);
    EXPECT_GT(state->scroll_limit, 200) << "40 paragraphs of two lines or more";

    // The wheel's three lines, then the bar's own down arrow, track and thumb.
    for (int i = 0; i < 3; ++i) SendMessage(help, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(help::view_state()->scroll, 48);
    POINT corner{static_cast<std::int16_t>(client.right - 4), static_cast<std::int16_t>(client.bottom - 4)};
    ClientToScreen(help, &corner);
    click_at(corner);
    EXPECT_EQ(help::view_state()->scroll, 64) << "the down arrow";
    POINT track{corner.x, static_cast<std::int16_t>(corner.y - 40)};
    click_at(track);
    const int paged = help::view_state()->scroll;
    EXPECT_GT(paged, 64 + 200) << "the track below the thumb: a page";
    SendMessage(help, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(help::view_state()->scroll, state->scroll_limit);
    SendMessage(help, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(help::view_state()->scroll, state->scroll_limit) << "no further than the end";
    // The thumb dragged back to the top of the track.
    POINT thumb{corner.x, static_cast<std::int16_t>(corner.y - 16 - 8)};
    POINT top{corner.x, static_cast<std::int16_t>(corner.y - (client.bottom - kButtonBar) + 16)};
    inject_input(mouse_move(thumb.x, thumb.y));
    inject_input(button_down(thumb.x, thumb.y));
    inject_input(mouse_move(top.x, top.y));
    inject_input(button_up(top.x, top.y));
    pump();
    EXPECT_EQ(help::view_state()->scroll, 0);
    for (int i = 0; i < 3; ++i) SendMessage(help, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(help::view_state()->scroll, 0);

    // The bar is drawn: its arrows are not the text's white.
    const HDC dc = GetDC(help);
    EXPECT_NE(GetPixel(dc, client.right - 8, client.bottom - 8), GetSysColor(COLOR_WINDOW));
    ReleaseDC(help, dc);

    SendMessage(help, WM_KEYDOWN, VK_TAB, 0);
    SendMessage(help, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(help::shown_topic(), "short");
    EXPECT_FALSE(help::view_state()->scroll_bar);
    EXPECT_EQ(help::view_state()->scroll_limit, 0);
}

TEST_F(LongHelp, ScrolledTextStaysBelowTheButtonBar) {
    ASSERT_TRUE(WinHelp(make_top("owner"), "long.hlp", HELP_INDEX, 0));
    const HWND help = help_window();
    SetFocus(help);
    ASSERT_TRUE(button_bar_clear(help));
    // Any step that is not a whole line leaves a line cut at the top of the text.
    for (const int steps : {1, 3, 7}) {
        SCOPED_TRACE(steps);
        for (int i = 0; i < steps; ++i) press(VK_DOWN);
        EXPECT_TRUE(button_bar_clear(help)) << "scrolled";
        InvalidateRect(help, nullptr, TRUE);
        EXPECT_TRUE(button_bar_clear(help)) << "drawn again whole";
    }
    SendMessage(help, WM_VSCROLL, SB_THUMBTRACK, 5);
    EXPECT_TRUE(button_bar_clear(help)) << "the thumb dragged";
}

// Each topic the program opens is one more place for Back, whichever help file it is in.
TEST_F(LongHelp, TopicsAskedForInTurnCanBeGoneBackThrough) {
    const HWND owner = make_top("owner");
    ASSERT_TRUE(WinHelp(owner, "long.hlp", HELP_INDEX, 0));
    ASSERT_TRUE(WinHelp(owner, "long.hlp", HELP_KEY, reinterpret_cast<DWORD_PTR>("short")));
    ASSERT_TRUE(WinHelp(owner, "", HELP_HELPONHELP, 0));
    EXPECT_EQ(help::shown_topic(), "using");
    EXPECT_EQ(text_of(help_window()), "Using Help");
    EXPECT_EQ(help::view_state()->back_depth, 2u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(help_window(), 2)));
    ASSERT_TRUE(WinHelp(owner, "", HELP_HELPONHELP, 0));
    EXPECT_EQ(help::view_state()->back_depth, 2u) << "the topic shown again is no new place";

    SendMessage(help_window(), WM_COMMAND, 2, 0);  // Back
    EXPECT_EQ(help::shown_topic(), "short");
    EXPECT_EQ(text_of(help_window()), "Long Help");
    SendMessage(help_window(), WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(help::shown_topic(), "contents");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(help_window(), 2)));
}

TEST_F(LongHelp, FirstOpensBelowAndRightOfItsOwnerOnTheScreen) {
    const int screen_w = GetSystemMetrics(SM_CXSCREEN);
    const int screen_h = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* what;
        int owner_x, owner_y;
        int help_x, help_y;  // -1: the farthest the window fits on the screen
    } cases[] = {
        {"near the corner", 20, 20, 40, 40},
        {"further in", 110, 50, 130, 70},
        {"at the bottom right", screen_w - 100, screen_h - 50, -1, -1},
        {"off the top left", -300, -200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND owner = make_top("owner", c.owner_x, c.owner_y);
        ShowWindow(owner, SW_SHOWNORMAL);
        ASSERT_TRUE(WinHelp(owner, "long.hlp", HELP_INDEX, 0));
        RECT r;
        GetWindowRect(help_window(), &r);
        EXPECT_EQ(r.left, c.help_x >= 0 ? c.help_x : screen_w - (r.right - r.left));
        EXPECT_EQ(r.top, c.help_y >= 0 ? c.help_y : screen_h - (r.bottom - r.top));

        // Opened again, it stays where it is; clicking the owner brings the owner over it.
        MoveWindow(help_window(), 100, 100, r.right - r.left, r.bottom - r.top, TRUE);
        ASSERT_TRUE(WinHelp(owner, "long.hlp", HELP_INDEX, 0));
        GetWindowRect(help_window(), &r);
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 100);
        WinHelp(owner, "", HELP_QUIT, 0);
        DestroyWindow(owner);
    }
}

TEST_F(LongHelp, ClickingTheOwnerBringsItOverItsHelp) {
    const HWND owner = make_top("owner", 20, 20, 300, 300);
    ShowWindow(owner, SW_SHOWNORMAL);
    ASSERT_TRUE(WinHelp(owner, "long.hlp", HELP_INDEX, 0));
    ASSERT_EQ(inspect::top_level_windows().front().hwnd, help_window());
    click_at(POINT{30, 200});  // left of the help window, which opened 20 pixels in
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(inspect::top_level_windows().front().hwnd, owner);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), owner);
}

}  // namespace
}  // namespace win16::user::testing
