// What the menu bar and an open pop-up look like: black titles on the white bar with the
// line beneath, the tracked title and the selected item in the highlight colours, the
// frame, the separator's line and the shadow of the pop-up.
#include "menu_fixture.h"
#include "win16/gdi.h"

namespace win16::user::testing {
namespace {

using MenuPaint = MenuTest;

// Right and bottom are exclusive, as in any RECT, and the exact counts below rely on that: columns
// 1 to 299 are 298 pixels.
int count_in(HDC dc, const RECT& r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == color ? 1 : 0;
    return n;
}

// Pixels in the highlight colour on the left of the bar, where the first title lies.
int highlight_on_first_title(HWND w) {
    POINT client{0, 0};
    ClientToScreen(w, &client);
    RECT outer;
    GetWindowRect(w, &outer);
    // A window device context has its origin at the outer corner of the window, so the client's
    // screen position is turned into an offset from there. The bar lies directly above the client
    // area, and taking off its height gives its first row.
    const auto top = static_cast<std::int16_t>(client.y - outer.top - GetSystemMetrics(SM_CYMENU));
    HDC dc = GetWindowDC(w);
    int n = count_in(dc, RECT{2, top, 20, static_cast<std::int16_t>(top + 17)}, GetSysColor(COLOR_HIGHLIGHT));
    ReleaseDC(w, dc);
    return n;
}

TEST_F(MenuPaint, TheBarShowsItsTitlesInBlackOnWhiteAndTheLineBeneath) {
    HWND w = make_menu_window("two");
    POINT client = client_origin(w);
    RECT outer;
    GetWindowRect(w, &outer);
    const int bar_top = client.y - outer.top - GetSystemMetrics(SM_CYMENU);
    // The line is the last row above the client area and counts as part of the bar's height. The
    // rectangles for the titles use it as their exclusive bottom, so its black pixels do not mix
    // with the text.
    const int line = client.y - outer.top - 1;
    HDC dc = GetWindowDC(w);
    const RECT first_title{2, static_cast<std::int16_t>(bar_top), 48, static_cast<std::int16_t>(line)};
    EXPECT_GT(count_in(dc, first_title, RGB(0, 0, 0)), 20) << "\"File\" in black";
    EXPECT_GT(count_in(dc, first_title, RGB(255, 255, 255)), 200) << "on the white bar";
    const RECT far_right{200, static_cast<std::int16_t>(bar_top), 290, static_cast<std::int16_t>(line)};
    EXPECT_EQ(count_in(dc, far_right, RGB(0, 0, 0)), 0) << "past the titles the bar is empty";
    // One row of 298 columns, all of them black. Columns 0 and 299 are left out because they
    // belong to the window's frame.
    EXPECT_EQ(
        count_in(dc, RECT{1, static_cast<std::int16_t>(line), 299, static_cast<std::int16_t>(line + 1)}, RGB(0, 0, 0)),
        298)
        << "the line under the bar";
    ReleaseDC(w, dc);
}

TEST_F(MenuPaint, AnOpenPopUpShowsTheSelectionTheSeparatorAndTheShadow) {
    HWND w = make_menu_window("help");
    POINT client = client_origin(w);
    bool checked = false;
    // The steps are handed over before run_loop starts and run inside it in this order, so the
    // checks that follow Alt+H see the pop-up open. Each event is captured by value because the
    // loop variable is gone by then.
    for (const auto& e : alt_letter('H')) host.then([e] { inject_input(e); });
    host.then([&] {
        auto tops = inspect::top_level_windows();
        // A failed ASSERT here leaves just this lambda. The flag checked then stays false, and the
        // test reports at its end that the checks were not completed.
        ASSERT_EQ(tops.size(), 2u);
        const auto& popup = tops.front();
        EXPECT_EQ(popup.class_name, "#32768");
        EXPECT_EQ(popup.outer.left, client.x) << "under the title";
        EXPECT_EQ(popup.outer.top, client.y) << "under the bar's line";
        EXPECT_EQ(GetActiveWindow(), w) << "the pop-up takes no activation";
        const int cx = popup.outer.right - popup.outer.left;
        const int cy = popup.outer.bottom - popup.outer.top;
        // The frame's top row is 1, five items of 18 rows are 90, the separator is 8, the frame's
        // bottom row 1 and the shadow 2: 102 rows in all.
        EXPECT_EQ(cy, 1 + 5 * 18 + 8 + 1 + 2) << "five items, a separator, the frame and the shadow";

        HDC dc = GetDC(popup.hwnd);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the frame";
        EXPECT_EQ(GetPixel(dc, cx - 1, cy - 1), GetSysColor(COLOR_BTNSHADOW)) << "the shadow";
        EXPECT_EQ(GetPixel(dc, cx - 3, cy / 2), RGB(0, 0, 0)) << "the frame's right side, inside the shadow";
        // The first item covers rows 1 to 18 and the second rows 19 to 36. The right edge cx - 3
        // is the frame's own column, because the two columns beyond it are the shadow.
        const RECT index_row{1, 1, static_cast<std::int16_t>(cx - 3), 19};
        EXPECT_GT(count_in(dc, index_row, GetSysColor(COLOR_HIGHLIGHT)), 500) << "Index is selected";
        EXPECT_GT(count_in(dc, index_row, GetSysColor(COLOR_HIGHLIGHTTEXT)), 20)
            << "its text in the highlight text colour";
        const RECT controls_row{1, 19, static_cast<std::int16_t>(cx - 3), 37};
        EXPECT_GT(count_in(dc, controls_row, RGB(0, 0, 0)), 20) << "Controls in black";
        EXPECT_EQ(count_in(dc, controls_row, GetSysColor(COLOR_HIGHLIGHT)), 0);
        // The separator starts at row 1 + 72 = 73 and is 8 rows high, so its line is expected at
        // row 77. Columns 1 up to cx - 3 exclusive make cx - 4 black pixels.
        const int separator_middle = 1 + 4 * 18 + 4;
        EXPECT_EQ(count_in(dc,
                           RECT{1, static_cast<std::int16_t>(separator_middle), static_cast<std::int16_t>(cx - 3),
                                static_cast<std::int16_t>(separator_middle + 1)},
                           RGB(0, 0, 0)),
                  cx - 4)
            << "the separator's line";
        ReleaseDC(popup.hwnd, dc);

        EXPECT_GT(highlight_on_first_title(w), 100) << "the open title is highlighted";
        checked = true;
        // The first Escape closes the pop-up and the second leaves the bar. With one alone the
        // title would still be highlighted in the next step.
        inject_input(key_down(VK_ESCAPE));
        inject_input(key_down(VK_ESCAPE));
    });
    // A step of its own, so that the loop takes both Escape keys before the title is looked at
    // again.
    host.then([&] {
        EXPECT_EQ(highlight_on_first_title(w), 0) << "the title is plain again once the menu is left";
        PostQuitMessage(0);
    });
    run_loop();
    EXPECT_TRUE(checked);
    EXPECT_EQ(inspect::top_level_windows().size(), 1u);
}

}  // namespace
}  // namespace win16::user::testing
