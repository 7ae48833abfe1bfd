// The window manager's own drawing: the centred title, the system menu pop-up, and the
// icon of a minimised window.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "user_fixture.h"
#include "win16/gdi.h"

namespace win16::user::testing {
namespace {

class FramePaint : public UserTest {
protected:
    static COLORREF pixel(HDC dc, int x, int y) { return GetPixel(dc, x, y); }
    // Where a minimised window's icon (its client area) begins in its window DC.
    static int icon_left(HWND w) {
        POINT client{0, 0};
        ClientToScreen(w, &client);
        RECT outer{};
        GetWindowRect(w, &outer);
        return client.x - outer.left;
    }
    static RECT rect_of(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
};

TEST_F(FramePaint, TitleIsCentredInTheCaptionInTheCaptionTextColour) {
    HWND w = make_top("Centred", 10, 10, 300, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    HDC dc = GetWindowDC(w);
    const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT);
    int first = -1;
    int last = -1;
    for (int x = 0; x < 300; ++x) {
        for (int y = 2; y < 18; ++y) {
            if (x > 19 && x < 280 && pixel(dc, x, y) == ink) {
                if (first < 0) first = x;
                last = x;
            }
        }
    }
    ReleaseDC(w, dc);
    ASSERT_GE(first, 0) << "the title is drawn";
    // Between the system box (ends at 19) and the minimise box (starts at 281).
    int middle = (19 + 281) / 2;
    EXPECT_LE(std::abs((first + last) / 2 - middle), 2) << first << ".." << last;

    SetWindowText(w, "");
    dc = GetWindowDC(w);
    int inked = 0;
    for (int x = 20; x < 280; ++x) inked += pixel(dc, x, 10) == ink ? 1 : 0;
    ReleaseDC(w, dc);
    EXPECT_EQ(inked, 0) << "SetWindowText redraws the caption";
}

TEST_F(FramePaint, SystemMenuPopUpShowsItsItemsAndTheSelection) {
    HWND w = make_top("W", 100, 100, 200, 150);
    ShowWindow(w, SW_SHOWNORMAL);
    pump();
    bool checked = false;
    host.then([] { inject_input(key_down(VK_SPACE, true)); });
    host.then([&] {
        auto tops = inspect::top_level_windows();
        ASSERT_FALSE(tops.empty());
        const auto& popup = tops.front();
        EXPECT_EQ(popup.class_name, "#32768");
        EXPECT_EQ(popup.outer.left, 101) << "under the system box";
        EXPECT_EQ(popup.outer.top, 120);
        EXPECT_EQ(GetActiveWindow(), w) << "the pop-up takes no activation";
        HDC dc = GetDC(popup.hwnd);
        EXPECT_EQ(pixel(dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(pixel(dc, 3, 1 + 2), GetSysColor(COLOR_HIGHLIGHT)) << "the first item is selected";
        int grey = 0;
        int black = 0;
        for (int x = 10; x < 80; ++x) {
            for (int y = 1; y < 19; ++y) grey += pixel(dc, x, y) == GetSysColor(COLOR_GRAYTEXT) ? 1 : 0;
            for (int y = 19; y < 37; ++y) black += pixel(dc, x, y) == GetSysColor(COLOR_MENUTEXT) ? 1 : 0;
        }
        EXPECT_GT(grey, 10) << "Restore is greyed";
        EXPECT_GT(black, 10) << "Move is drawn in the menu text colour";
        ReleaseDC(popup.hwnd, dc);
        checked = true;
        inject_input(key_down(VK_ESCAPE));
    });
    host.then([] { PostQuitMessage(0); });
    run_loop();
    EXPECT_TRUE(checked);
    EXPECT_EQ(inspect::top_level_windows().size(), 1u);
}

// As in Win16, a class icon is drawn by the window manager; a window whose class has none
// paints its minimised self in WM_PAINT (here DefWindowProc erases it with the class brush).
TEST_F(FramePaint, MinimisedWindowShowsItsClassIconOrPaintsItself) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hIcon = HICON(WORD{0x0F00});  // an icon no one can draw here: shown as a plain tile
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "with_icon";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND iconic = CreateWindow("with_icon", "I", WS_OVERLAPPED | WS_SYSMENU, 0, 0, 100, 100, HWND{}, HMENU{},
                               HINSTANCE{}, nullptr);
    HWND plain = make_top("P");
    MessageLog log;
    log.only({iconic, plain});
    ShowWindow(iconic, SW_SHOWMINIMIZED);
    ShowWindow(plain, SW_SHOWMINNOACTIVE);
    log.clear();
    pump();
    expect_sequence(log, {{plain, WM_PAINT, kPosted}, {plain, WM_ERASEBKGND}},
                    "only the window without an icon paints");

    auto info = inspect::window(iconic);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->client_w, 32);
    EXPECT_EQ(info->client_h, 32);
    HDC dc = GetDC(iconic);  // the client area is the icon
    EXPECT_EQ(pixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixel(dc, 10, 3), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(pixel(dc, 10, 20), GetSysColor(COLOR_WINDOW));
    ReleaseDC(iconic, dc);

    wc.hIcon = LoadIcon(HINSTANCE{}, IDI_HAND);
    wc.lpszClassName = "system_icon";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hand = CreateWindow("system_icon", "H", WS_OVERLAPPED, 0, 0, 100, 100, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    ShowWindow(hand, SW_SHOWMINNOACTIVE);
    dc = GetDC(hand);
    EXPECT_EQ(pixel(dc, 16, 6), RGB(255, 0, 0)) << "the class icon, drawn by DrawIcon";
    ReleaseDC(hand, dc);
}

// The children of a minimised window with a class icon are not drawn over the icon, whether
// they were there before or made while it was minimised (a program started minimised makes
// its dialog then); restored, the window shows them again.
TEST_F(FramePaint, ChildrenOfAMinimisedWindowDoNotCoverItsIcon) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hIcon = LoadIcon(HINSTANCE{}, IDI_HAND);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "parent_with_icon";
    ASSERT_TRUE(RegisterClass(&wc));
    WNDCLASS child_class{};
    child_class.lpfnWndProc = DefWindowProc;
    child_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    child_class.lpszClassName = "black_child";
    ASSERT_TRUE(RegisterClass(&child_class));

    HWND before = CreateWindow("parent_with_icon", "B", WS_OVERLAPPED | WS_CLIPCHILDREN, 0, 0, 100, 100, HWND{},
                               HMENU{}, HINSTANCE{}, nullptr);
    CreateWindow("black_child", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, before, HMENU{}, HINSTANCE{}, nullptr);
    ShowWindow(before, SW_SHOWNORMAL);
    pump();
    ShowWindow(before, SW_SHOWMINNOACTIVE);
    pump();
    HWND after = CreateWindow("parent_with_icon", "A", WS_OVERLAPPED | WS_CLIPCHILDREN, 0, 0, 100, 100, HWND{}, HMENU{},
                              HINSTANCE{}, nullptr);
    ShowWindow(after, SW_SHOWMINNOACTIVE);
    HWND late = CreateWindow("black_child", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, after, HMENU{}, HINSTANCE{},
                             nullptr);
    InvalidateRect(late, nullptr, TRUE);
    pump();
    for (HWND iconic : {before, after}) {
        HDC dc = GetWindowDC(iconic);
        EXPECT_EQ(pixel(dc, icon_left(iconic) + 16, 6), RGB(255, 0, 0)) << "the class icon";
        ReleaseDC(iconic, dc);
        // A child drawing on its own is kept off the icon too.
        HDC child_dc = GetDC(GetWindow(iconic, GW_CHILD));
        PatBlt(child_dc, 0, 0, 100, 100, BLACKNESS);
        ReleaseDC(GetWindow(iconic, GW_CHILD), child_dc);
        dc = GetWindowDC(iconic);
        EXPECT_EQ(pixel(dc, icon_left(iconic) + 16, 6), RGB(255, 0, 0)) << "the class icon, after the child drew";
        ReleaseDC(iconic, dc);
    }
    ShowWindow(after, SW_SHOWNORMAL);
    pump();
    HDC dc = GetDC(after);
    EXPECT_EQ(pixel(dc, 16, 6), RGB(0, 0, 0)) << "the child, shown again";
    ReleaseDC(after, dc);
}

// Win16 showed a minimised window's title in the system font under its icon, on the
// desktop's colour; here the strip belongs to the minimised window, so it moves with the
// icon, follows the title and goes when the window is restored.
TEST_F(FramePaint, MinimisedWindowShowsItsTitleUnderItsIcon) {
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    HWND w = make_top("Notes", 10, 10, 200, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    const RECT normal = rect_of(w);
    ShowWindow(w, SW_SHOWMINNOACTIVE);
    pump();
    const RECT icon = rect_of(w);
    ASSERT_EQ(icon.bottom, 480) << "the slot at the foot of the screen";
    const int left = icon_left(w);
    ASSERT_GT(left, 0) << "the strip is wider than the icon";
    EXPECT_EQ(icon.right - icon.left, 2 * left + 32) << "the icon centred over the strip";
    RECT client{};
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 32);
    EXPECT_EQ(client.bottom, 32) << "the client area stays the icon";

    // The ink's horizontal span in the strip under the icon, and whether its ends are clear.
    const auto title_span = [&](HWND window) {
        HDC dc = GetWindowDC(window);
        const RECT r = rect_of(window);
        int first = -1;
        int last = -1;
        for (int y = 32; y < r.bottom - r.top; ++y) {
            for (int x = 0; x < r.right - r.left; ++x) {
                if (pixel(dc, x, y) != ink) continue;
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
        }
        EXPECT_EQ(pixel(dc, 0, r.bottom - r.top - 1), desktop) << "the strip is the desktop's colour";
        ReleaseDC(window, dc);
        return std::pair{first, last};
    };
    auto [first, last] = title_span(w);
    ASSERT_GE(first, 0) << "the title is drawn under the icon";
    EXPECT_LE(std::abs((first + last) / 2 - (icon.right - icon.left) / 2), 2) << first << ".." << last;

    SetWindowText(w, "Notes and a great many other words");
    auto [long_first, long_last] = title_span(w);
    EXPECT_LE(long_first, 4) << "a long title shows its beginning";
    EXPECT_GE(long_last, icon.right - icon.left - 8) << "and runs to the strip's end, where it is cut";
    SetWindowText(w, "");
    EXPECT_EQ(title_span(w).first, -1) << "no title, no ink";
    SetWindowText(w, "Notes");

    ShowWindow(w, SW_RESTORE);
    pump();
    EXPECT_EQ(rect_of(w).left, normal.left);
    EXPECT_EQ(rect_of(w).bottom, normal.bottom) << "restored, no strip is left";
    for (const auto& info : inspect::top_level_windows()) {
        EXPECT_FALSE(info.outer.bottom > 440 && info.outer.top < 480 && info.visible)
            << info.title << " covers the foot of the screen";
    }
}

}  // namespace
}  // namespace win16::user::testing
