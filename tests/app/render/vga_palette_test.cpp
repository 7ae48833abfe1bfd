// The photo's colours: its palette on palette displays, and the 16 hardware colours of a
// 640 × 480 VGA, seen through the driver's record of Escape and palette calls.
#include <windows.h>

#include <algorithm>

#include "presentation_fixture.h"
#include "render/presentation.h"
#include "shell/app_state.h"

namespace render_test {
namespace {

using win16::display::ColorTable;
using win16::display::Depth;
using win16::display::Mode;
using win16::gdi::EscapeCall;
using win16::gdi::PaletteCall;
using win16::gdi::PaletteCallKind;

// Shows a photo on simulated displays and checks the outcome in the recorded Escape calls, the
// recorded palette calls and the colours on screen. Each test starts the program in one or more
// display modes, gives the decoder a matching bit count and calls show_photo. The two functions
// below then filter the shared record by escape or by window. The record grows with each call, so
// the first test clears it before each step that it measures.
constexpr LPCSTR kPath = "C:\\VMR\\VMR001.IMJ";

// Keeps the order of the calls and drops other escapes, such as the query that asks whether
// SETCOLORTABLE is there. The result holds copies, so it stays valid after clear_driver_calls.
std::vector<EscapeCall> color_table_requests() {
    std::vector<EscapeCall> requests;
    for (const EscapeCall& call : win16::gdi::escape_calls()) {
        if (call.escape == SETCOLORTABLE) requests.push_back(call);
    }
    return requests;
}

// The palette calls made on device contexts of the full-screen window.
std::vector<PaletteCall> calls_on_full_screen() {
    std::vector<PaletteCall> calls;
    // app.hwnd_full is read when this runs, so call it while the window that showed the photo is
    // still the current one.
    for (const PaletteCall& call : win16::gdi::palette_calls()) {
        if (call.window == app.hwnd_full) calls.push_back(call);
    }
    return calls;
}

using VgaPaletteTest = PresentationTest;

TEST_F(VgaPaletteTest, TheVgaTakesThePhotosFirstSixteenColoursAndGivesThemBack) {
    start(Mode{640, 480, Depth::Colors16});
    decoder.bit_count = 4;
    // Read before the photo changes it, as the reset at the end must bring back this very colour.
    const COLORREF standard_1 = hardware_color(1);
    win16::gdi::clear_driver_calls();

    EXPECT_EQ(show_photo(kPath), 1);
    const auto requests = color_table_requests();
    // One request opens the set and 16 follow for the entries, 17 in all. A wrong count stops the
    // test before requests 1 to 16 are indexed.
    ASSERT_EQ(requests.size(), 17u);
    EXPECT_EQ(requests[0].word, 0xFFFF) << "a new set of colours first";
    for (WORD i = 0; i < 16; ++i) {
        const EscapeCall& request = requests[1 + i];
        // Two bytes of index and four of colour.
        EXPECT_EQ(request.in_size, 6);
        EXPECT_EQ(request.word, i);
        EXPECT_EQ(request.color, palette_entry(i)) << "entry " << i;
    }
    // The photo shows in its own colours.
    EXPECT_EQ(pixel(320, 240), decoder.color);
    EXPECT_EQ(hardware_color(1), decoder.color);

    win16::gdi::clear_driver_calls();
    reset_vga_palette();
    const auto reset = color_table_requests();
    ASSERT_EQ(reset.size(), 2u);
    EXPECT_EQ(reset[0].in_size, 6);
    EXPECT_EQ(reset[0].word, 0xFFFE);
    EXPECT_EQ(reset[1].in_size, 0);
    EXPECT_FALSE(reset[1].has_input);
    EXPECT_EQ(hardware_color(1), standard_1);
}

TEST_F(VgaPaletteTest, OtherDisplaysNeverAskForTheColourTable) {
    const struct {
        const char* name;
        Mode mode;
        WORD bit_count;
        // Escape calls of any kind from show_photo and reset_vga_palette together. The first three
        // modes are ruled out without asking the driver. In the last the size and depth fit, so
        // each of the two calls asks once: 2.
        std::size_t queries;
    } cases[] = {
        {"true colour", Mode{640, 480, Depth::TrueColor}, 24, 0},
        {"256 colours", Mode{640, 480, Depth::Colors256}, 8, 0},
        {"16 colours at 800 x 600", Mode{800, 600, Depth::Colors16}, 4, 0},
        {"640 x 480 x 4 without SETCOLORTABLE", Mode{640, 480, Depth::Colors16, ColorTable::Fixed}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.mode);
        decoder.bit_count = c.bit_count;
        show_photo(kPath);
        reset_vga_palette();
        EXPECT_TRUE(color_table_requests().empty());
        EXPECT_EQ(win16::gdi::escape_calls().size(), c.queries) << "only the question, one a call";
    }
}

// The photo's palette is always made and handed to the conversion; only a display that
// decodes to a palette (decode_mode not 0) selects and realises it where the photo is drawn.
TEST_F(VgaPaletteTest, ThePaletteIsRealisedOnTheWindowUnlessTheDisplayHasTrueColour) {
    const struct {
        const char* name;
        Mode mode;
        std::int16_t color_mode;
        WORD bit_count;
        // The depth of the display does not decide alone: the same true-colour mode gives 0 with
        // color_mode 2020 but 4 with 2021, and then the palette is realised.
        DWORD decode_mode;
    } cases[] = {
        {"true colour", Mode{640, 480, Depth::TrueColor}, 2020, 24, 0},
        {"true colour in grayscale", Mode{640, 480, Depth::TrueColor}, 2021, 8, 4},
        {"256 colours", Mode{640, 480, Depth::Colors256}, 2020, 8, 2},
        {"16-colour VGA", Mode{640, 480, Depth::Colors16}, 2020, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.mode);
        app.color_mode = c.color_mode;
        decoder.bit_count = c.bit_count;
        const HPALETTE stock = HPALETTE(GetStockObject(DEFAULT_PALETTE));
        const Counts before = counts_now();
        EXPECT_EQ(show_photo(kPath), 1);
        EXPECT_EQ(app.decode_mode, c.decode_mode);
        EXPECT_EQ(counts_now(), before);

        // The conversion selects the photo's palette into the screen's DC and back.
        const auto all = win16::gdi::palette_calls();
        const auto conversion = std::find_if(all.begin(), all.end(), [&](const PaletteCall& call) {
            // A select without a window is one on the screen's DC. The stock palette is passed
            // over, since selecting it is the way back and not the photo's palette.
            return call.kind == PaletteCallKind::Select && call.window == HWND() && !(call.palette == stock);
        });
        ASSERT_NE(conversion, all.end()) << "the palette reached dib_to_bitmap";
        // From here on the handle is only compared, never passed to GDI.
        const HPALETTE photo = conversion->palette;

        const auto on_window = calls_on_full_screen();
        // Searched in the whole record, because unrealising names a palette and no device context.
        const bool unrealized = std::any_of(all.begin(), all.end(), [&](const PaletteCall& call) {
            return call.kind == PaletteCallKind::Unrealize && call.palette == photo;
        });
        if (c.decode_mode == 0) {
            EXPECT_TRUE(on_window.empty()) << "neither selected nor realised on the window";
            EXPECT_FALSE(unrealized);
            continue;
        }
        EXPECT_TRUE(unrealized);
        ASSERT_EQ(on_window.size(), 3u);
        EXPECT_EQ(on_window[0].kind, PaletteCallKind::Select);
        EXPECT_EQ(on_window[0].palette, photo);
        // Not forced into the background, so the palette can claim system colours while the window
        // is in front.
        EXPECT_FALSE(on_window[0].background);
        EXPECT_EQ(on_window[1].kind, PaletteCallKind::Realize);
        EXPECT_EQ(on_window[1].palette, photo);
        EXPECT_EQ(on_window[2].kind, PaletteCallKind::Select);
        EXPECT_EQ(on_window[2].palette, stock) << "the window's own palette back";
        EXPECT_EQ(on_window[0].dc, on_window[2].dc);
        ASSERT_EQ(transitions.calls.size(), 2u);
        EXPECT_EQ(transitions.calls[1].dest, on_window[0].dc) << "the photo is drawn where its palette is";
    }
}

}  // namespace
}  // namespace render_test
