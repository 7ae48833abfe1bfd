// The photo pass on a real full-screen window: the program loaded with its resources, its
// windows made as at start, a scripted stand-in decoder and a recording stand-in transition
// library.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../window_test.h"
#include "injected_input.h"
#include "win16/display.h"

namespace render_test {

// What the stand-in decoder delivers: a photo of one colour, its palette, and what it saw.
struct DecoderScript {
    std::int16_t result = 0;  // negative: the decode fails
    int width = 64;
    int height = 48;
    WORD bit_count = 24;                 // 24, 8 or 4; indexed photos use palette entry 1
    COLORREF color = RGB(200, 120, 40);  // every pixel
    WORD palette_version = 0x300;        // any other value makes CreatePalette refuse the block
    bool bad_header = false;             // a DIB that CreateDIBitmap refuses
    bool key_during_decode = false;      // a key press arrives before the abort callback is asked
    bool fail_on_abort = true;           // told to stop, the decoder gives up
    std::function<void()> during;        // runs inside the call, after any key

    int calls = 0;
    std::vector<std::string> paths;  // of every call, in order
    DWORD flags = 0;
    bool had_abort_proc = false;
};

// One call of ordinal 2, its 17 arguments in order and what the scratch block held.
struct TransitionCall {
    HDC dest;
    std::int16_t x, y, width, height;
    HDC source;
    std::int16_t source_x, source_y;
    DWORD rop;
    WORD effect, field2, field3, field4, constant, field5;
    DWORD field6;
    HGLOBAL scratch;

    DWORD scratch_size = 0;
    bool scratch_zero = false;
    WORD scratch_words[4] = {};  // its first four 16-bit words
    bool scratch_unlocked = false;
    COLORREF source_pixel = 0;       // the source's top-left pixel
    bool input_waiting = false;      // keyboard or mouse messages were queued when it was called
    std::size_t proc_instances = 0;  // live during the call
};

struct TransitionScript {
    std::vector<WORD> statuses;                    // ordinal 3 after each call; 1 past the list
    std::function<void(std::size_t call)> during;  // runs inside each call, before it draws
    std::vector<TransitionCall> calls;
};

// The stand-in decoder's palette: 16 entries, entry 1 the photo's colour, all different.
constexpr int kPaletteEntries = 16;
COLORREF palette_entry(int i);

extern DecoderScript decoder;
extern TransitionScript transitions;

// Everything the program could leak.
struct Counts {
    win16::gdi::ObjectCounts objects;
    std::size_t blocks = 0;
    std::size_t proc_instances = 0;
};
Counts counts_now();
bool operator==(const Counts& a, const Counts& b);
std::ostream& operator<<(std::ostream& out, const Counts& counts);

class PresentationTest : public app_test::WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the program on a display of `mode`, makes its windows as at start and (unless
    // told otherwise) shows the full-screen window, as blanking does; the driver's call
    // record starts empty.
    void start(const win16::display::Mode& mode, bool show_full_screen = true);

    // Waits of the program that would have blocked for input (see ClockHost).
    static int blocking_waits();
    static COLORREF pixel(int x, int y);  // of the full-screen window
    static void paint_full_screen(COLORREF color);
};

using vmr_test::press;

// Entry `index` of the display's colour table, as GETCOLORTABLE reads it.
COLORREF hardware_color(WORD index);

}  // namespace render_test
