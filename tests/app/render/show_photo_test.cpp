// The photo pass on the full-screen window, through the program's own procedures, with a
// scripted decoder and a recording transition library.
#include <windows.h>

#include <algorithm>
#include <set>

#include "blanking/photo_choice.h"
#include "presentation_fixture.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "shell/random.h"

namespace render_test {
namespace {

using win16::display::ColorTable;
using win16::display::Depth;
using win16::display::Mode;

const Mode kTrueColor{640, 480, Depth::TrueColor};
const Mode kVga{640, 480, Depth::Colors16};
const Mode kVgaFixed{640, 480, Depth::Colors16, ColorTable::Fixed};
const Mode kSvga16{800, 600, Depth::Colors16};
const Mode k256{640, 480, Depth::Colors256};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr LPCSTR kPath = "C:\\VMR\\VMR001.IMJ";

// The effect table as the transition library must receive it: id, fields 2 to 6.
struct Row {
    WORD id, field2, field3, field4, field5;
    DWORD field6;
};
constexpr Row kRows[10] = {{7, 2, 0, 10, 0, 0}, {8, 2, 0, 10, 0, 0}, {9, 24, 0, 50, 0, 0}, {10, 24, 0, 50, 0, 0},
                           {1, 2, 0, 5, 0, 0},  {2, 2, 0, 5, 0, 0},  {3, 4, 0, 10, 0, 0},  {4, 4, 0, 10, 0, 0},
                           {5, 2, 0, 10, 0, 0}, {11, 4, 0, 10, 0, 0}};

// The table row a call was given, or -1 when its fields match none.
int row_of(const TransitionCall& call) {
    for (int i = 0; i < 10; ++i) {
        const Row& r = kRows[i];
        if (call.effect == r.id && call.field2 == r.field2 && call.field3 == r.field3 && call.field4 == r.field4 &&
            call.field5 == r.field5 && call.field6 == r.field6) {
            return i;
        }
    }
    return -1;
}

bool input_queued() {
    MSG msg;
    return PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ||
           PeekMessage(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
}

using ShowPhotoTest = PresentationTest;

TEST_F(ShowPhotoTest, SixteenColoursThatCannotBeSetShowTheWarningCentredOnBlack) {
    const struct {
        const char* name;
        Mode mode;
        std::size_t queries;  // the 640 × 480 driver is asked; any other size is not
    } cases[] = {{"800 x 600 x 4", kSvga16, 0}, {"640 x 480 x 4 without SETCOLORTABLE", kVgaFixed, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.mode);
        paint_full_screen(kRed);
        app.first_photo = 1;
        app.cycle_since = 1234;
        app.display_mode = DISPLAY_CYCLE_FX;
        const Counts before = counts_now();

        EXPECT_EQ(show_photo(kPath), 1);
        EXPECT_EQ(decoder.calls, 0);
        EXPECT_TRUE(transitions.calls.empty());
        EXPECT_EQ(app.first_photo, 1);
        EXPECT_EQ(app.cycle_since, 1234u);
        EXPECT_EQ(counts_now(), before);

        // bm_warn1 is 327 × 110: white text in a white frame on black.
        const int x = (c.mode.width - 1 - 327) / 2;
        const int y = (c.mode.height - 1 - 110) / 2;
        EXPECT_EQ(pixel(0, 0), kBlack);
        EXPECT_EQ(pixel(c.mode.width - 1, c.mode.height - 1), kBlack);
        EXPECT_EQ(pixel(x, y), kBlack);
        EXPECT_EQ(pixel(x + 163, y + 3), kWhite) << "the frame's top";
        EXPECT_EQ(pixel(x + 3, y + 55), kWhite) << "its left side";
        EXPECT_EQ(pixel(x + 2, y + 55), kBlack);

        const auto escapes = win16::gdi::escape_calls();
        EXPECT_EQ(escapes.size(), c.queries);
        for (const auto& e : escapes) {
            EXPECT_EQ(e.escape, QUERYESCSUPPORT);
            EXPECT_EQ(e.word, SETCOLORTABLE);
        }
    }
}

TEST_F(ShowPhotoTest, TheFirstPhotoDecodesOverTheLoadingPictureOnBlue) {
    for (BOOL first : {1, 0}) {
        SCOPED_TRACE(first);
        start(kTrueColor);
        paint_full_screen(kRed);
        app.first_photo = first;
        COLORREF corner = 0, far_corner = 0, frame = 0, inside = 0;
        // bm_loading is 226 × 154, centred at (206, 162): a white frame on dark blue.
        decoder.during = [&] {
            corner = pixel(0, 0);
            far_corner = pixel(639, 479);
            frame = pixel(206 + 4, 162 + 60);
            inside = pixel(206 + 8, 162 + 60);
        };
        EXPECT_EQ(show_photo(kPath), 1);
        EXPECT_EQ(decoder.calls, 1);
        EXPECT_EQ(app.first_photo, 0);
        if (first) {
            EXPECT_EQ(corner, kBlue);
            EXPECT_EQ(far_corner, kBlue);
            EXPECT_EQ(frame, kWhite);
            EXPECT_EQ(inside, RGB(0, 0, 128));
        } else {
            EXPECT_EQ(corner, kRed);
            EXPECT_EQ(frame, kRed);
        }
    }
}

TEST_F(ShowPhotoTest, AFailedDecodeLeavesTheScreenBlackAtOnce) {
    const struct {
        std::int16_t display_mode;
        bool cycle_since_set;
    } cases[] = {{DISPLAY_CYCLE_FX, true}, {DISPLAY_CYCLE, true}, {DISPLAY_SELECTED, false}, {DISPLAY_MONTH, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display_mode);
        start(kTrueColor);
        app.display_mode = c.display_mode;
        app.first_photo = 1;
        app.cycle_since = 5;
        decoder.result = -3;
        win16::set_virtual_clock(777777);
        const Counts before = counts_now();

        EXPECT_EQ(show_photo(kPath), 1);
        EXPECT_EQ(decoder.calls, 1);
        EXPECT_TRUE(transitions.calls.empty()) << "no transition";
        EXPECT_EQ(app.input_seen, 0);
        EXPECT_EQ(app.first_photo, 0);
        EXPECT_EQ(app.cycle_since, c.cycle_since_set ? 777777u : 5u);
        for (POINT p : {POINT{0, 0}, POINT{639, 479}, POINT{210, 222}, POINT{320, 240}}) {
            EXPECT_EQ(pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
        }
        EXPECT_EQ(counts_now(), before);
    }
}

// Input during the decode gives the photo up: nothing more is drawn over the loading picture.
TEST_F(ShowPhotoTest, InputDuringTheDecodeDrawsNothingMore) {
    for (bool decoder_stops : {true, false}) {
        SCOPED_TRACE(decoder_stops ? "the decoder stops" : "the decoder finishes anyway");
        start(kTrueColor);
        app.first_photo = 1;
        decoder.key_during_decode = true;
        decoder.fail_on_abort = decoder_stops;
        const Counts before = counts_now();

        EXPECT_EQ(show_photo(kPath), 0);
        EXPECT_TRUE(decoder.had_abort_proc);
        EXPECT_EQ(app.input_seen, 1);
        EXPECT_TRUE(transitions.calls.empty()) << "no black transition";
        EXPECT_EQ(pixel(0, 0), kBlue);
        EXPECT_EQ(pixel(206 + 4, 162 + 60), kWhite);
        EXPECT_EQ(app.first_photo, 0);
        EXPECT_EQ(counts_now(), before) << "the DIB block is freed";
    }

    // Input from before the pass is emptied out first: it does not stop this photo.
    start(kTrueColor);
    press('K');
    win16::host::InputEvent move;
    move.pt = POINT{5, 5};
    win16::user::inject_input(move);
    EXPECT_EQ(show_photo(kPath), 1);
    EXPECT_EQ(transitions.calls.size(), 2u);
}

TEST_F(ShowPhotoTest, InputDuringATransitionEndsThePass) {
    const struct {
        const char* name;
        std::vector<WORD> statuses;
        std::size_t calls;
        COLORREF centre;
    } cases[] = {{"the black one", {2}, 1, kBlack}, {"the photo's", {1, 2}, 2, RGB(200, 120, 40)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(kTrueColor);
        paint_full_screen(kRed);
        transitions.statuses = c.statuses;
        const Counts before = counts_now();

        EXPECT_EQ(show_photo(kPath), 0);
        EXPECT_EQ(app.input_seen, 1);
        EXPECT_EQ(transitions.calls.size(), c.calls);
        EXPECT_EQ(pixel(320, 240), c.centre);
        EXPECT_EQ(counts_now(), before);
    }
}

TEST_F(ShowPhotoTest, APhotoIsCentredWhenSmallerThanTheScreenElseStartsAtItsEdge) {
    const struct {
        int width, height;
        std::int16_t x, y;
    } cases[] = {{640, 480, 0, 0},   {600, 400, 19, 39},  {639, 479, 0, 0},   {637, 477, 1, 1},
                 {700, 300, 0, 89},  {300, 520, 169, 0},  {1000, 900, 0, 0}};
    start(kTrueColor);
    const Counts before = counts_now();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        decoder.width = c.width;
        decoder.height = c.height;
        transitions.calls.clear();
        EXPECT_EQ(show_photo(kPath), 1);
        ASSERT_EQ(transitions.calls.size(), 2u);
        const TransitionCall& photo = transitions.calls[1];
        EXPECT_EQ(photo.x, c.x);
        EXPECT_EQ(photo.y, c.y);
        EXPECT_EQ(photo.width, c.width);
        EXPECT_EQ(photo.height, c.height);
        EXPECT_EQ(pixel(c.x, c.y), decoder.color);
        EXPECT_EQ(pixel(std::min(c.x + c.width, 640) - 1, std::min(c.y + c.height, 480) - 1), decoder.color);
        if (c.x > 0) {
            EXPECT_EQ(pixel(c.x - 1, c.y), kBlack);
        }
        if (c.y > 0) {
            EXPECT_EQ(pixel(c.x, c.y - 1), kBlack);
        }
        if (c.x + c.width < 640) {
            EXPECT_EQ(pixel(c.x + c.width, c.y), kBlack);
        }
    }
    EXPECT_EQ(counts_now(), before);
}

TEST_F(ShowPhotoTest, BothTransitionsGetTheirSeventeenArgumentsInOrder) {
    start(kTrueColor);
    decoder.width = 600;
    decoder.height = 400;
    const std::size_t proc_instances = win16::live_proc_instances();
    EXPECT_EQ(show_photo(kPath), 1);
    ASSERT_EQ(transitions.calls.size(), 2u);
    const struct {
        const char* name;
        std::int16_t x, y, width, height;
        COLORREF source_pixel;
    } expected[] = {{"black", 0, 0, 640, 480, kBlack}, {"photo", 19, 39, 600, 400, decoder.color}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        const TransitionCall& call = transitions.calls[i];
        EXPECT_TRUE(call.dest);
        EXPECT_EQ(call.x, expected[i].x);
        EXPECT_EQ(call.y, expected[i].y);
        EXPECT_EQ(call.width, expected[i].width);
        EXPECT_EQ(call.height, expected[i].height);
        EXPECT_TRUE(call.source);
        EXPECT_FALSE(call.source == call.dest);
        EXPECT_EQ(call.source_pixel, expected[i].source_pixel) << "the bitmap is selected into the source";
        EXPECT_EQ(call.source_x, 0);
        EXPECT_EQ(call.source_y, 0);
        EXPECT_EQ(call.rop, SRCCOPY);
        EXPECT_GE(row_of(call), 0) << "effect " << call.effect << " " << call.field2 << " " << call.field3 << " "
                                   << call.field4 << " " << call.field5 << " " << call.field6;
        EXPECT_EQ(call.constant, 0xFFFF);
        EXPECT_EQ(call.scratch_size, 1024u);
        EXPECT_TRUE(call.scratch_zero);
        EXPECT_TRUE(call.scratch_unlocked);
        EXPECT_EQ(GlobalSize(call.scratch), 0u) << "freed after the call";
        EXPECT_EQ(call.proc_instances, proc_instances + 1) << "PEEK_INPUT's instance lives until the photo is up";
    }
    EXPECT_EQ(win16::live_proc_instances(), proc_instances);
}

// Both transitions draw their own row, black first, from the program's one generator: any
// of the ten rows, or of the first four in "Cycle photos".
TEST_F(ShowPhotoTest, EachTransitionDrawsItsRowFromTheGenerator) {
    const struct {
        std::int16_t display_mode;
        std::int16_t rows;
    } cases[] = {{DISPLAY_CYCLE_FX, 10}, {DISPLAY_CYCLE, 4}, {DISPLAY_SELECTED, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display_mode);
        start(kTrueColor);
        app.display_mode = c.display_mode;
        constexpr int kPasses = 40;
        seed_random(4242);
        for (int i = 0; i < kPasses; ++i) ASSERT_EQ(show_photo(kPath), 1);
        ASSERT_EQ(transitions.calls.size(), 2u * kPasses);

        seed_random(4242);
        std::set<int> seen;
        for (const TransitionCall& call : transitions.calls) {
            const int expected = random_pick(c.rows) - 1;
            EXPECT_EQ(row_of(call), expected) << "effect " << call.effect;
            seen.insert(row_of(call));
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.rows));
        EXPECT_LT(*seen.rbegin(), c.rows);
    }
}

// Keys waiting when a transition starts are dropped: handed to the main window's default
// procedure, Alt+F4 would end the program under the locked screen, and Alt or F10 would run
// a menu loop inside the pass.
TEST_F(ShowPhotoTest, KeysWaitingBeforeATransitionAreDroppedNotHandedOn) {
    start(kTrueColor);
    app.blank_state = 1;
    // The library ignores what is typed during the black transition and leaves it queued.
    transitions.during = [](std::size_t call) {
        if (call != 0) return;
        press(VK_F4, true);
        press(VK_MENU);
        press(VK_F10);
    };
    std::vector<UINT> to_main;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.hwnd == app.hwnd_main) to_main.push_back(d.message);
    });
    const Counts before = counts_now();

    EXPECT_EQ(show_photo(kPath), 1);
    win16::inspect::observe_deliveries({});
    EXPECT_EQ(blocking_waits(), 0) << "no loop inside the pass waited for input";
    ASSERT_EQ(transitions.calls.size(), 2u);
    EXPECT_FALSE(transitions.calls[0].input_waiting);
    EXPECT_FALSE(transitions.calls[1].input_waiting) << "the keys were taken out of the queue";
    EXPECT_FALSE(input_queued());
    EXPECT_TRUE(IsWindow(app.hwnd_main));
    EXPECT_TRUE(IsWindow(app.hwnd_full));
    EXPECT_EQ(app.blank_state, 1);
    for (UINT message : {WM_SYSCOMMAND, WM_INITMENU, WM_CLOSE, WM_DESTROY}) {
        EXPECT_EQ(std::count(to_main.begin(), to_main.end(), message), 0) << "message " << message;
    }
    EXPECT_EQ(counts_now(), before);
}

// Whichever way a pass goes, it leaves nothing behind.
TEST_F(ShowPhotoTest, EveryPathReleasesWhatItTook) {
    const struct {
        const char* name;
        Mode mode;
        void (*script)();
        WORD result;
        std::size_t transitions;
    } paths[] = {
        {"warning", kSvga16, [] {}, 1, 0},
        {"decode fails", kTrueColor, [] { decoder.result = -1; }, 1, 0},
        {"first photo, decode fails", kTrueColor, [] { app.first_photo = 1, decoder.result = -1; }, 1, 0},
        {"key during the decode, decoder stops", kTrueColor, [] { decoder.key_during_decode = true; }, 0, 0},
        {"key during the decode, decoder finishes", kTrueColor,
         [] { decoder.key_during_decode = true, decoder.fail_on_abort = false; }, 0, 0},
        {"input during the black transition", kTrueColor, [] { transitions.statuses = {2}; }, 0, 1},
        {"input during the photo's transition", kTrueColor, [] { transitions.statuses = {1, 2}; }, 0, 2},
        {"true colour", kTrueColor, [] {}, 1, 2},
        {"first photo, true colour", kTrueColor, [] { app.first_photo = 1; }, 1, 2},
        {"grayscale", kTrueColor, [] { app.color_mode = 2021, decoder.bit_count = 8; }, 1, 2},
        {"256 colours", k256, [] { decoder.bit_count = 8; }, 1, 2},
        {"16-colour VGA", kVga, [] { decoder.bit_count = 4; }, 1, 2},
        {"palette refused", kVga, [] { decoder.bit_count = 4, decoder.palette_version = 0; }, 1, 2},
        {"bitmap refused", k256, [] { decoder.bit_count = 8, decoder.bad_header = true; }, 1, 1},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        start(p.mode);
        p.script();
        const Counts before = counts_now();
        EXPECT_EQ(show_photo(kPath), p.result);
        EXPECT_EQ(transitions.calls.size(), p.transitions);
        EXPECT_EQ(counts_now(), before);
    }
}

TEST_F(ShowPhotoTest, ABitmapThatCannotBeMadeLeavesTheScreenBlack) {
    start(kTrueColor);
    paint_full_screen(kRed);
    decoder.bad_header = true;
    EXPECT_EQ(show_photo(kPath), 1);
    EXPECT_EQ(transitions.calls.size(), 1u) << "only the black transition";
    EXPECT_EQ(pixel(320, 240), kBlack);
    EXPECT_EQ(app.input_seen, 0);
}

TEST_F(ShowPhotoTest, EffectBlitDrawsNothingWithoutADeviceContextOrABitmap) {
    start(kTrueColor);
    HDC dc = GetDC(app.hwnd_full);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    press('A');
    const Counts before = counts_now();
    for (bool no_dc : {true, false}) {
        SCOPED_TRACE(no_dc ? "no DC" : "no bitmap");
        app.input_seen = 1;
        EXPECT_EQ(effect_blit(no_dc ? HDC() : dc, 0, 0, no_dc ? bitmap : HBITMAP(), SRCCOPY, 0), 0);
        EXPECT_EQ(app.input_seen, 0);
        EXPECT_TRUE(transitions.calls.empty());
        EXPECT_TRUE(input_queued()) << "the queue is left alone";
    }
    EXPECT_EQ(counts_now(), before);

    // With both, the library's own answer comes back, and its status 2 sets input_seen.
    transitions.statuses = {2};
    EXPECT_EQ(effect_blit(dc, 3, 4, bitmap, SRCCOPY, 9), 1);
    ASSERT_EQ(transitions.calls.size(), 1u);
    EXPECT_EQ(row_of(transitions.calls[0]), 9);
    EXPECT_EQ(transitions.calls[0].width, 8);
    EXPECT_EQ(app.input_seen, 1);
    EXPECT_FALSE(input_queued());
    EXPECT_EQ(counts_now(), before);
    DeleteObject(bitmap);
    ReleaseDC(app.hwnd_full, dc);
}

}  // namespace
}  // namespace render_test
