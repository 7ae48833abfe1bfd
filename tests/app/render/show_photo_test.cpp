// The photo pass on the full-screen window, through the program's own procedures, with a
// scripted decoder and a recording transition library: what the screen shows, what the pass
// returns, and what it leaves behind.
#include <windows.h>

#include <algorithm>

#include "blanking/photo_choice.h"
#include "presentation_fixture.h"
#include "render/presentation.h"
#include "shell/app_state.h"

namespace render_test {
namespace {

using win16::display::ColorTable;
using win16::display::Depth;
using win16::display::Mode;

// Runs show_photo under scripted conditions and checks its result, the calls it made, the pixels
// it left and the objects still alive. A test calls start() first, then sets the globals
// `decoder`, `transitions` and `app`, takes counts_now() and runs the pass. The loops rely on
// start() to put the scripts and call records back to their defaults, so settings made before it
// would not count. The pass returns 0 when input ended it and 1 otherwise, even if no photo could
// be shown.
const Mode kTrueColor{640, 480, Depth::TrueColor};
const Mode kVga{640, 480, Depth::Colors16};
// Same size and depth as kVga, but its colour table cannot be set: here the pass ends at the
// warning, where kVga goes on to both transitions.
const Mode kVgaFixed{640, 480, Depth::Colors16, ColorTable::Fixed};
const Mode kSvga16{800, 600, Depth::Colors16};
const Mode k256{640, 480, Depth::Colors256};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr LPCSTR kPath = "C:\\VMR\\VMR001.IMJ";

using ShowPhotoTest = PresentationTest;

// The warning replaces the whole pass: no decode and no transition. first_photo and cycle_since
// must keep their values, so the warning does not count as a photo shown.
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
        // Centring works from the size less one, rounded down: on 800 x 600, x = (799 - 327) / 2 =
        // 236 and y = (599 - 110) / 2 = 244; on 640 x 480 they are 156 and 184.
        const int y = (c.mode.height - 1 - 110) / 2;
        EXPECT_EQ(pixel(0, 0), kBlack);
        EXPECT_EQ(pixel(c.mode.width - 1, c.mode.height - 1), kBlack);
        EXPECT_EQ(pixel(x, y), kBlack);
        // 163 and 55 are about half the bitmap's width and height, so these probes meet the middle
        // of the frame's sides, three pixels in from the edge.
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
            // Read while the decoder is running, because the transitions that follow cover the
            // whole screen.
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
            // For a later photo the screen keeps its old contents, here the red, until the decode
            // is over.
            EXPECT_EQ(corner, kRed);
            EXPECT_EQ(frame, kRed);
        }
    }
}

// A failed decode still returns 1, since no input ended the pass. In the two cycle modes it also
// sets cycle_since to the current clock; in the other modes the old value, 5, stays.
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
        // (210, 222) lies on the white frame of the loading picture, so black there shows that the
        // picture was wiped and not just the area around it.
        for (POINT p : {POINT{0, 0}, POINT{639, 479}, POINT{210, 222}, POINT{320, 240}}) {
            EXPECT_EQ(pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
        }
        EXPECT_EQ(counts_now(), before);
    }
}

// Input during the decode gives the photo up: nothing more is drawn over the loading picture.
TEST_F(ShowPhotoTest, InputDuringTheDecodeDrawsNothingMore) {
    // If the decoder finishes anyway, the pass holds a complete DIB and must still drop it: the
    // result, screen and counts are the same in both cases.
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
        // One status per transition, in order: {2} reports input at the black one, {1, 2} lets
        // that finish and reports input at the photo's.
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
        // The interrupted transition's picture stays up. The screen began red, so black in the
        // first case comes from the black transition itself.
        EXPECT_EQ(pixel(320, 240), c.centre);
        EXPECT_EQ(counts_now(), before);
    }
}

// An offset is (screen - 1 - photo) / 2 rounded down, and 0 when the photo fills or exceeds that
// side. For 600 x 400 that gives (639 - 600) / 2 = 19 and (479 - 400) / 2 = 39. For a width of
// 1000 the bare formula would give -180, but the photo must start at 0. Each side is worked out
// alone, as 700 x 300 and 300 x 520 show.
TEST_F(ShowPhotoTest, APhotoIsCentredWhenSmallerThanTheScreenElseStartsAtItsEdge) {
    const struct {
        int width, height;
        std::int16_t x, y;
    } cases[] = {{640, 480, 0, 0},  {600, 400, 19, 39}, {639, 479, 0, 0}, {637, 477, 1, 1},
                 {700, 300, 0, 89}, {300, 520, 169, 0}, {1000, 900, 0, 0}};
    start(kTrueColor);
    // Taken once for all the sizes, so even a single object left by one pass shows at the end.
    const Counts before = counts_now();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        decoder.width = c.width;
        decoder.height = c.height;
        // start() ran only once, so the record is emptied here to make calls[1] this pass's photo.
        transitions.calls.clear();
        EXPECT_EQ(show_photo(kPath), 1);
        ASSERT_EQ(transitions.calls.size(), 2u);
        const TransitionCall& photo = transitions.calls[1];
        EXPECT_EQ(photo.x, c.x);
        EXPECT_EQ(photo.y, c.y);
        EXPECT_EQ(photo.width, c.width);
        EXPECT_EQ(photo.height, c.height);
        EXPECT_EQ(pixel(c.x, c.y), decoder.color);
        // The photo's last visible pixel: for 700 x 300 at (0, 89) it is (639, 388), cut off at
        // the right by the screen.
        EXPECT_EQ(pixel(std::min(c.x + c.width, 640) - 1, std::min(c.y + c.height, 480) - 1), decoder.color);
        if (c.x > 0) {
            EXPECT_EQ(pixel(c.x - 1, c.y), kBlack);
        }
        if (c.y > 0) {
            EXPECT_EQ(pixel(c.x, c.y - 1), kBlack);
        }
        // Holds even for 639 x 479, which starts at 0 and leaves column 639 black.
        if (c.x + c.width < 640) {
            EXPECT_EQ(pixel(c.x + c.width, c.y), kBlack);
        }
    }
    EXPECT_EQ(counts_now(), before);
}

// Whichever way a pass goes, it leaves nothing behind.
TEST_F(ShowPhotoTest, EveryPathReleasesWhatItTook) {
    const struct {
        const char* name;
        Mode mode;
        // A lambda without captures converts to this pointer type; the scripts can do without
        // captures because they change only globals.
        void (*script)();
        WORD result;
        // The number of calls expected; inside the scripts the same name means the global record.
        std::size_t transitions;
    } paths[] = {
        {"warning", kSvga16, [] {}, 1, 0},
        {"decode fails", kTrueColor, [] { decoder.result = -1; }, 1, 0},
        {"first photo, decode fails", kTrueColor, [] { app.first_photo = 1, decoder.result = -1; }, 1, 0},
        {"key during the decode, decoder stops", kTrueColor, [] { decoder.key_during_decode = true; }, 0, 0},
        {"key during the decode, decoder finishes", kTrueColor,
         [] { decoder.key_during_decode = true, decoder.fail_on_abort = false; }, 0, 0},
        {"input during the black transition", kTrueColor, [] { transitions.statuses = {2}; }, 0, 1},
        {"input during the photo's transition", kTrueColor,
         [] {
             transitions.statuses = {1, 2};
         },
         0, 2},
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
        // Must follow start(), which would otherwise undo the script.
        p.script();
        const Counts before = counts_now();
        EXPECT_EQ(show_photo(kPath), p.result);
        EXPECT_EQ(transitions.calls.size(), p.transitions);
        EXPECT_EQ(counts_now(), before);
    }
}

// The black transition runs although no bitmap can be made of the photo, so the old red is gone.
// With input_seen still 0 the pass counts as completed and returns 1.
TEST_F(ShowPhotoTest, ABitmapThatCannotBeMadeLeavesTheScreenBlack) {
    start(kTrueColor);
    paint_full_screen(kRed);
    decoder.bad_header = true;
    EXPECT_EQ(show_photo(kPath), 1);
    EXPECT_EQ(transitions.calls.size(), 1u) << "only the black transition";
    EXPECT_EQ(pixel(320, 240), kBlack);
    EXPECT_EQ(app.input_seen, 0);
}

}  // namespace
}  // namespace render_test
