// Painting: the update area, WM_PAINT from UpdateWindow and from the queue, erasing with
// the class brush, device contexts of children on their top-level window's surface, and
// the caption colours of the active and inactive frame.
#include "user_fixture.h"
#include "win16/display.h"
#include "win16/gdi.h"
#include "win16/window_pixels.h"

namespace win16::user::testing {
namespace {

class Paint : public UserTest {
protected:
    int paints_queued() {
        int n = 0;
        MSG msg;
        // Taking WM_PAINT from the queue does not clear the update area; painting does. A handler
        // that does not validate would get the message without end, so the count stops at 10.
        while (PeekMessage(&msg, HWND{}, WM_PAINT, WM_PAINT, PM_REMOVE) && n < 10) {
            ++n;
            DispatchMessage(&msg);
        }
        return n;
    }
    // The coordinates are relative to the client area of the given window, so the same spot has
    // different coordinates in a child and in its parent.
    COLORREF client_pixel(HWND hwnd, int x, int y) {
        HDC dc = GetDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
    COLORREF frame_pixel(HWND hwnd, int x, int y) {
        // The window device context starts at the outer corner, which makes the caption and the
        // frame readable.
        HDC dc = GetWindowDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
};

TEST_F(Paint, UpdateWindowPaintsAtOnceAndBeginPaintValidates) {
    HWND w = make_top("w");
    ShowWindow(w, SW_SHOWNORMAL);
    MessageLog log;
    log.only({w});
    log.ignore({WM_NCPAINT});
    UpdateWindow(w);
    // The erase message follows WM_PAINT because it is sent from BeginPaint, while the paint
    // message is already being handled.
    expect_sequence(log, {{w, WM_PAINT, kSent}, {w, WM_ERASEBKGND, kSent}}, "UpdateWindow after the first show");
    EXPECT_EQ(client_pixel(w, 5, 5), RGB(255, 255, 255)) << "erased with the class brush";
    EXPECT_EQ(paints_queued(), 0);
    log.clear();
    UpdateWindow(w);
    EXPECT_TRUE(log.entries().empty()) << "nothing to update";
}

TEST_F(Paint, InvalidateAndValidateDecideWhetherWmPaintComes) {
    HWND w = make_top("w");
    ShowWindow(w, SW_SHOWNORMAL);
    // Clears the area left by the first show, so that the rectangles below are all there is to
    // update.
    UpdateWindow(w);
    RECT part{10, 10, 20, 20};
    RECT seen{0, 0, 0, 0};
    // The flag starts as the opposite of what is expected, so the check fails if the handler does
    // not run.
    BOOL erase_flag = TRUE;
    on(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        seen = ps.rcPaint;
        erase_flag = ps.fErase;
        EndPaint(h, &ps);
        return std::optional<LRESULT>(0);
    });
    InvalidateRect(w, &part, FALSE);
    RECT more{15, 5, 30, 12};
    InvalidateRect(w, &more, FALSE);
    // The two rectangles are joined into one update area with a single message. Its bounds are the
    // smaller left and top, 10 and 5, and the larger right and bottom, 30 and 20.
    EXPECT_EQ(paints_queued(), 1);
    EXPECT_EQ(seen.left, 10);
    EXPECT_EQ(seen.top, 5);
    EXPECT_EQ(seen.right, 30);
    EXPECT_EQ(seen.bottom, 20);
    EXPECT_FALSE(erase_flag);
    InvalidateRect(w, nullptr, FALSE);
    // WM_PAINT is made from the update area when the queue is read, so validating before that
    // leaves no message behind.
    ValidateRect(w, nullptr);
    EXPECT_EQ(paints_queued(), 0);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_EQ(paints_queued(), 0) << "a hidden window is not painted";
}

TEST_F(Paint, ProgramThatErasesItselfIsToldByFErase) {
    HWND w = make_top("w");
    // A result of 0 says that the background was not erased, and BeginPaint then leaves fErase set
    // for the program.
    on(WM_ERASEBKGND, [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(0); });
    BOOL erase_flag = FALSE;
    on(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        erase_flag = ps.fErase;
        EndPaint(h, &ps);
        return std::optional<LRESULT>(0);
    });
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    EXPECT_TRUE(erase_flag);
}

TEST_F(Paint, ChildDrawsOnItsTopLevelSurfaceAtItsOffsetClippedToItself) {
    // A pop-up window without a border has its client area at its outer corner, so the child's
    // offset 20, 10 is also its place on the surface.
    HWND top = make_window("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    HWND child = make_child(top, 1, 20, 10, 30, 20);
    // Paints what is pending first. The white checked beside the child comes from this erase, and
    // a later one could cover the red.
    pump();
    HDC dc = GetDC(child);
    // Far larger than the child on all sides, so the clipping alone decides where the red ends.
    RECT all{-50, -50, 200, 200};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(child, dc);
    EXPECT_EQ(client_pixel(top, 20, 10), RGB(255, 0, 0));
    // The child covers columns 20 to 49 and rows 10 to 29, as 20 + 30 - 1 = 49 and 10 + 20 - 1 =
    // 29. This is its last pixel; column 19 and column 50 are the first ones outside.
    EXPECT_EQ(client_pixel(top, 49, 29), RGB(255, 0, 0));
    EXPECT_EQ(client_pixel(top, 19, 10), RGB(255, 255, 255)) << "clipped to the child";
    EXPECT_EQ(client_pixel(top, 50, 29), RGB(255, 255, 255));
    EXPECT_EQ(client_pixel(child, 0, 0), RGB(255, 0, 0));
    EXPECT_TRUE(user::window_surface(top));
    EXPECT_FALSE(user::window_surface(child)) << "children have no surface of their own";
}

TEST_F(Paint, ParentInvalidationReachesChildrenUnlessItClipsThem) {
    HWND top = make_window("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    HWND child = make_child(top, 1, 20, 10, 30, 20);
    pump();
    MessageLog log;
    log.only({top, child});
    log.ignore({WM_ERASEBKGND, WM_NCPAINT});
    InvalidateRect(top, nullptr, TRUE);
    pump();
    // Both messages are posted because they come from the queue through pump, unlike the sent
    // WM_PAINT of UpdateWindow.
    expect_sequence(log, {{top, WM_PAINT, kPosted}, {child, WM_PAINT, kPosted}}, "parent first, then child");

    SetWindowLong(top, GWL_STYLE, static_cast<LONG>(GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN));
    // Drops the entries of the first part but keeps the window and message filters.
    log.clear();
    // The child ends at column 50 and row 30, and this area starts at 60, 40, so the two do not
    // touch.
    RECT beside{60, 40, 90, 70};
    InvalidateRect(top, &beside, TRUE);
    pump();
    expect_sequence(log, {{top, WM_PAINT, kPosted}}, "a clipping parent painting away from its child");
}

TEST_F(Paint, ActiveCaptionIsBlueAndInactiveWhite) {
    HWND a = make_top("a", 10, 10, 200, 150);
    HWND b = make_top("b", 300, 10, 200, 150);
    ShowWindow(a, SW_SHOWNORMAL);
    ShowWindow(b, SW_SHOWNORMAL);
    const COLORREF blue = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF white = GetSysColor(COLOR_INACTIVECAPTION);
    // The window shown last is the active one, so b has the active colour and a has lost it.
    EXPECT_EQ(frame_pixel(b, 40, 5), blue);
    EXPECT_EQ(frame_pixel(a, 40, 5), white);
    EXPECT_EQ(frame_pixel(a, 0, 5), RGB(0, 0, 0)) << "the frame line";
    EXPECT_EQ(frame_pixel(a, 40, 19), RGB(0, 0, 0)) << "the line under the caption";
    // No messages are pumped between this call and the two checks, so both captions have to be
    // repainted within SetActiveWindow.
    SetActiveWindow(a);
    EXPECT_EQ(frame_pixel(a, 40, 5), blue);
    EXPECT_EQ(frame_pixel(b, 40, 5), white);
}

TEST_F(Paint, NoDeviceContextIsLeft) {
    // Taken before the windows exist, so a device context or brush kept by showing, painting or
    // destroying them shows up as a difference.
    auto before = gdi::live_objects();
    HWND w = make_top("w");
    HWND c = make_child(w, 1, 0, 0, 10, 10);
    ShowWindow(w, SW_SHOWNORMAL);
    pump();
    // A second round with erasing, so that a context or brush lost on a repaint is caught as well
    // as one lost on the first show.
    InvalidateRect(w, nullptr, TRUE);
    pump();
    DestroyWindow(c);
    auto after = gdi::live_objects();
    EXPECT_EQ(after.dc, before.dc);
    EXPECT_EQ(after.brush, before.brush);
}

}  // namespace
}  // namespace win16::user::testing
