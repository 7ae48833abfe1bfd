/*
 * Sets up a small screen with a known background, runs transitions on it and reads the pixels back
 * for comparison. start() builds the display, clock, host, window and bitmaps, and stop() undoes
 * them and clears the host's counts, so a test can call the pair again for each case. The expected
 * picture is made from the stored background, not from the window, so it is meant for the first
 * transition after start(). Time is virtual and moves on when the library sleeps through the host.
 */
#include "transition_fixture.h"

#include "win16/inspect.h"
#include "win16/runtime.h"

namespace dravelt_test {

// Effect 6 is not among them. The fields not given keep their defaults, so constant is 0xFFFF and
// runs_on is 0.
const Row kProgramRows[10] = {
    {7, 2, 0, 10}, {8, 2, 0, 10}, {9, 24, 0, 50}, {10, 24, 0, 50}, {1, 2, 0, 5},
    {2, 2, 0, 5},  {3, 4, 0, 10}, {4, 4, 0, 10},  {5, 2, 0, 10},   {11, 4, 0, 10},
};

void FrameHost::poll(win16::host::PollPoint point) {
    // Polls at other points are not frames and would upset the counts.
    if (point != win16::host::PollPoint::Transition) return;
    ++polls;
    poll_ticks.push_back(GetTickCount());
    if (on_poll) on_poll(polls);
}

void FrameHost::sleep(DWORD ms) {
    ++sleeps;
    win16::advance_virtual_clock(ms);
}

void paint_background(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each part stays between 1 and 250, so no pixel is black and none overflows a byte;
            // at (5, 4) the colour is (48, 80, 50).
            SetPixel(dc, x, y, RGB(1 + (x * 7 + y * 3) % 250, 60 + (x * y) % 190, 1 + (x + y * 11) % 250));
        }
    }
}

void paint_picture(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Over 40 by 30 pixels red and green do not wrap (at most 236 and 235), so red tells
            // the column and green the row. Blue is at least 128, so inverting with it changes
            // every pixel of a true colour screen.
            SetPixel(dc, x, y, RGB(2 + (x * 6) % 250, 3 + (y * 8) % 250, 128 + (x * 3 + y * 5) % 120));
        }
    }
}

namespace {

LRESULT CALLBACK SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;  // the test paints the screen itself
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void TransitionTest::SetUp() { start(win16::display::Depth::TrueColor); }

void TransitionTest::TearDown() { stop(); }

void TransitionTest::start(win16::display::Depth depth) {
    win16::display::configure({kScreenWidth, kScreenHeight, depth});
    win16::use_virtual_clock();
    win16::host::install(&host);
    win16::user::reset_window_manager();
    WNDCLASS wc{};
    wc.lpfnWndProc = SCREEN_PROC;
    wc.lpszClassName = "dravelt_screen";
    ASSERT_TRUE(RegisterClass(&wc));
    window = CreateWindow("dravelt_screen", "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight, HWND{},
                          HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(window);
    SetFocus(window);
    window_dc = GetDC(window);
    // Made from the window's DC, the bitmaps below have the depth of the configured display.
    background_dc = CreateCompatibleDC(window_dc);
    background = CreateCompatibleBitmap(window_dc, kScreenWidth, kScreenHeight);
    background_held = SelectObject(background_dc, background);
    paint_background(background_dc, kScreenWidth, kScreenHeight);
    BitBlt(window_dc, 0, 0, kScreenWidth, kScreenHeight, background_dc, 0, 0, SRCCOPY);
    picture_dc = CreateCompatibleDC(window_dc);
    picture = CreateCompatibleBitmap(window_dc, kPictureWidth, kPictureHeight);
    picture_held = SelectObject(picture_dc, picture);
    paint_picture(picture_dc, kPictureWidth, kPictureHeight);
    // Input messages queued while setting up must not stop the test's first transition.
    take_queue();
}

void TransitionTest::stop() {
    // A bitmap still selected into a DC cannot be deleted, so the one held before goes back first.
    SelectObject(background_dc, background_held);
    DeleteObject(background);
    DeleteDC(background_dc);
    SelectObject(picture_dc, picture_held);
    DeleteObject(picture);
    DeleteDC(picture_dc);
    ReleaseDC(window, window_dc);
    win16::user::reset_window_manager();
    win16::host::install(nullptr);
    win16::use_real_clock();
    // Besides the counts this drops on_poll, which may hold references to a test's locals.
    host = FrameHost{};
}

WORD TransitionTest::transition(const Row& row, const Placement& at) {
    // The library takes 16-bit coordinates; -7 becomes 0xFFF9 and still reads as -7.
    auto w16 = [](int v) { return static_cast<std::int16_t>(v); };
    // A zeroed scratch block as the program hands over, with the row's word 3.
    const HGLOBAL scratch = GlobalAlloc(GMEM_ZEROINIT, 1024);
    if (auto* words = static_cast<WORD*>(GlobalLock(scratch))) {
        words[3] = row.runs_on;
        GlobalUnlock(scratch);
    }
    const WORD result = dravelt_transition_blt(
        window_dc, w16(at.x), w16(at.y), w16(at.width), w16(at.height), picture_dc, w16(at.source_x), w16(at.source_y),
        at.rop, row.effect, row.field2, row.field3, row.field4, row.constant, row.field5, row.field6, scratch);
    GlobalFree(scratch);
    return result;
}

Picture TransitionTest::expected_after(const Placement& at) {
    const HDC copy_dc = CreateCompatibleDC(window_dc);
    const HBITMAP copy = CreateCompatibleBitmap(window_dc, kScreenWidth, kScreenHeight);
    const HGDIOBJ held = SelectObject(copy_dc, copy);
    // The copy is as large as the screen, so parts of a placement beyond the edges are clipped
    // alike.
    BitBlt(copy_dc, 0, 0, kScreenWidth, kScreenHeight, background_dc, 0, 0, SRCCOPY);
    BitBlt(copy_dc, at.x, at.y, at.width, at.height, picture_dc, at.source_x, at.source_y, at.rop);
    Picture pixels;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(GetPixel(copy_dc, x, y));
    }
    SelectObject(copy_dc, held);
    DeleteObject(copy);
    DeleteDC(copy_dc);
    return pixels;
}

Picture TransitionTest::screen() const {
    Picture pixels;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(GetPixel(window_dc, x, y));
    }
    return pixels;
}

Picture TransitionTest::area(const Placement& at) const {
    Picture pixels;
    for (int y = at.y; y < at.y + at.height; ++y) {
        // The placement must lie wholly on the screen: GetPixel gives CLR_INVALID outside it.
        for (int x = at.x; x < at.x + at.width; ++x) pixels.push_back(GetPixel(window_dc, x, y));
    }
    return pixels;
}

std::vector<MSG> TransitionTest::take_queue() {
    // From the mouse messages outside a client area to those inside one: all the input, and
    // none of the window's paint.
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessage(&msg, HWND{}, WM_NCMOUSEMOVE, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) messages.push_back(msg);
    return messages;
}

void TransitionTest::inject(win16::host::InputKind kind, WORD vk, POINT pt) {
    win16::host::InputEvent event;
    event.kind = kind;
    event.vk = vk;
    // A Char event always carries 'a', whatever vk says; the other kinds carry no character.
    event.ch = kind == win16::host::InputKind::Char ? 'a' : 0;
    event.pt = pt;
    win16::user::inject_input(event);
}

}  // namespace dravelt_test
