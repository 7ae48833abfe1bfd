// vmr_transition_strips: draws a few frames of each of DRAVELT's effects with the headless GDI,
// one row an effect, and writes them as one PNG (the README's strip).
//   vmr_transition_strips OUTPUT.png
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dravelt.h"
#include "effects.h"
#include "picture.h"
#include "win16/display.h"
#include "win16/headless.h"
#include "win16/host.h"
#include "win16/inspect.h"
#include "win16/runtime.h"

namespace {

constexpr int kTileWidth = 160;
constexpr int kTileHeight = 120;
constexpr int kFramesShown = 5;
constexpr int kGap = 8;
constexpr int kLabelWidth = 200;
constexpr int kRowHeight = kTileHeight + kGap;
constexpr COLORREF kSheet = RGB(236, 236, 236);

// The program's effect table: id, field 2, field 3, field 4.
struct Row {
    // These values go to dravelt_transition_blt() unchanged, in this order.
    WORD effect, field2, field3, field4;
};
// The order here is the order of the rows on the sheet, and the image height follows from the
// number of entries.
constexpr Row kRows[] = {{1, 2, 0, 5},  {2, 2, 0, 5},  {3, 4, 0, 10},  {4, 4, 0, 10},   {5, 2, 0, 10},
                         {7, 2, 0, 10}, {8, 2, 0, 10}, {9, 24, 0, 50}, {10, 24, 0, 50}, {11, 4, 0, 10}};

// Pauses move a virtual clock; the poll after each frame goes to the tool.
class StripHost final : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {}
    void poll(win16::host::PollPoint) override {
        // Counted before the callback runs, so the first poll of a run is number 1.
        ++polls;
        if (on_poll) on_poll(polls);
    }
    // Pauses between frames take no real time, which relies on main() having switched to the
    // virtual clock.
    void sleep(DWORD ms) override { win16::advance_virtual_clock(ms); }
    void present() override {}

    // run() sets this back to 0 each time; `on_poll` stays as it was and may be empty.
    int polls = 0;
    std::function<void(int)> on_poll;
};

LRESULT CALLBACK SHEET_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// RECT is filled with 16-bit coordinates here, so right and bottom edges must stay within 32767.
void fill(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + width),
                    static_cast<std::int16_t>(y + height)};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The tile is the screen of one transition: it starts black, as the program's photo does.
void run(const Row& row, HDC tile, HDC picture, StripHost& host) {
    // Both runs of an effect must begin from the same black tile, as the second relies on the
    // frame count of the first.
    fill(tile, 0, 0, kTileWidth, kTileHeight, RGB(0, 0, 0));
    host.polls = 0;
    dravelt_transition_blt(tile, 0, 0, kTileWidth, kTileHeight, picture, 0, 0, SRCCOPY, row.effect, row.field2,
                           row.field3, row.field4, 0xFFFF, 0, 0, HGLOBAL{});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vmr_transition_strips OUTPUT.png\n");
        return 2;
    }
    const int rows = static_cast<int>(std::size(kRows));
    // With ten rows the sheet comes to 200 + 5 * 168 = 1040 by 10 * 128 + 8 = 1288 pixels. The
    // display is given just this size, before any window exists, so the screenshot is the sheet.
    const int width = kLabelWidth + kFramesShown * (kTileWidth + kGap);
    const int height = rows * kRowHeight + kGap;
    win16::display::configure({width, height, win16::display::Depth::TrueColor});
    win16::use_virtual_clock();
    StripHost host;
    // The host is installed by pointer and lives on this stack frame, so it is uninstalled at the
    // end of main().
    win16::host::install(&host);

    WNDCLASS wc{};
    wc.lpfnWndProc = SHEET_PROC;
    wc.lpszClassName = "strip_sheet";
    RegisterClass(&wc);
    const HWND sheet = CreateWindow("strip_sheet", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND{}, HMENU{},
                                    HINSTANCE{}, nullptr);
    const HDC sheet_dc = GetDC(sheet);
    fill(sheet_dc, 0, 0, width, height, kSheet);
    SetBkMode(sheet_dc, TRANSPARENT);

    const HDC tile_dc = CreateCompatibleDC(sheet_dc);
    const HBITMAP tile = CreateCompatibleBitmap(sheet_dc, kTileWidth, kTileHeight);
    // The bitmap that was selected before is kept so it can be put back at the end; GDI does not
    // delete a bitmap that is still selected into a DC.
    const HGDIOBJ tile_held = SelectObject(tile_dc, tile);
    const HDC picture_dc = CreateCompatibleDC(sheet_dc);
    const HBITMAP picture = strips::make_landscape(sheet_dc, kTileWidth, kTileHeight);
    const HGDIOBJ picture_held = SelectObject(picture_dc, picture);

    for (int r = 0; r < rows; ++r) {
        const Row& row = kRows[r];
        const int top = kGap + r * kRowHeight;
        const std::string label = std::to_string(row.effect) + "  " + dravelt::effect_name(row.effect);
        TextOut(sheet_dc, kGap, top + (kTileHeight - 16) / 2, label.c_str(), static_cast<int>(label.size()));

        // A first run counts the frames, the second copies evenly spaced ones onto the sheet.
        host.on_poll = nullptr;
        // With no callback set, this run only leaves its number of polls in host.polls. It must be
        // read before the next run() resets it.
        run(row, tile_dc, picture_dc, host);
        const int frames = host.polls;
        host.on_poll = [&](int poll) {
            for (int i = 1; i <= kFramesShown; ++i) {
                // Dividing by one more than the number shown leaves out the final frame: 24 polls
                // pick 4, 8, 12, 16 and 20. Multiplying first keeps the spacing even when the
                // division is not exact: 10 polls pick 1, 3, 5, 6 and 8.
                if (poll == i * frames / (kFramesShown + 1)) {
                    // The copy is made during the poll, while the tile still holds that frame.
                    // Columns start at x = 200, 368, 536, 704 and 872.
                    BitBlt(sheet_dc, kLabelWidth + (i - 1) * (kTileWidth + kGap), top, kTileWidth, kTileHeight, tile_dc,
                           0, 0, SRCCOPY);
                }
            }
        };
        run(row, tile_dc, picture_dc, host);
    }

    std::string error;
    // Taken while the sheet window still exists. The result is looked at only after the cleanup,
    // so a failed save releases everything too.
    const bool saved = win16::headless::save_screenshot(argv[1], &error);

    // Each bitmap is first deselected, then deleted, and its DC goes last.
    SelectObject(picture_dc, picture_held);
    DeleteObject(picture);
    DeleteDC(picture_dc);
    SelectObject(tile_dc, tile_held);
    DeleteObject(tile);
    DeleteDC(tile_dc);
    ReleaseDC(sheet, sheet_dc);
    DestroyWindow(sheet);
    win16::host::install(nullptr);
    if (!saved) {
        std::fprintf(stderr, "vmr_transition_strips: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
