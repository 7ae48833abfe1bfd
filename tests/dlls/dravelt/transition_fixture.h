// A full-screen window on a small headless display, a picture in a memory DC, and a host
// that counts the library's frames and can act at a chosen one: what DRAVELT's tests share.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "dravelt.h"
#include "injected_input.h"
#include "win16/display.h"
#include "win16/host.h"

namespace dravelt_test {

constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;
constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 30;

// The fields of one effect row, in the order ordinal 2 takes them.
struct Row {
    WORD effect = 0;
    WORD field2 = 0;
    WORD field3 = 0;
    WORD field4 = 0;
    WORD constant = 0xFFFF;
    WORD field5 = 0;
    DWORD field6 = 0;
    WORD runs_on = 0;  // word 3 of the scratch block handed over
};

// The ten rows of the program's effect table.
extern const Row kProgramRows[10];

// Where ordinal 2 puts the picture: the first nine arguments but the DCs.
struct Placement {
    int x = 0;
    int y = 0;
    int width = kPictureWidth;
    int height = kPictureHeight;
    int source_x = 0;
    int source_y = 0;
    DWORD rop = SRCCOPY;
};

// Colours of a screen's pixels, row by row.
using Picture = std::vector<COLORREF>;

class FrameHost final : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {}
    void poll(win16::host::PollPoint point) override;
    void sleep(DWORD ms) override;
    void present() override { ++presents; }

    int polls = 0;
    int sleeps = 0;
    int presents = 0;
    std::vector<DWORD> poll_ticks;
    // Runs at each transition poll with the poll's number (1 after the first frame).
    std::function<void(int)> on_poll;
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ordinal 2 onto the window's DC from the picture's memory DC.
    WORD transition(const Row& row, const Placement& at = {});
    // A plain BitBlt of the same picture onto a copy of the screen as it was at the start.
    Picture expected_after(const Placement& at);
    Picture screen() const;
    // The screen's pixels under the placement.
    Picture area(const Placement& at) const;
    // The messages left in the queue, in order (the window's paint aside), taken out.
    static std::vector<MSG> take_queue();

    static void press(WORD vk, bool alt = false) { vmr_test::press(vk, alt); }
    static void inject(win16::host::InputKind kind, WORD vk = 0, POINT pt = {0, 0});

    // The display, window, screen and picture every test starts from; a test may stop and
    // start again on another display.
    void start(win16::display::Depth depth);
    void stop();

    FrameHost host;
    HWND window;
    HDC window_dc;
    HDC picture_dc;
    HBITMAP picture;
    HGDIOBJ picture_held;
    // The screen as each test starts it, painted once.
    HDC background_dc;
    HBITMAP background;
    HGDIOBJ background_held;
};

// Unlike colours at every pixel, none of them black, so that a pixel drawn twice with an
// inverting operation shows.
void paint_background(HDC dc, int width, int height);
void paint_picture(HDC dc, int width, int height);

}  // namespace dravelt_test
