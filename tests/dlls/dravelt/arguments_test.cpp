// What ordinal 3 answers, what bad arguments to ordinal 2 do, and what an effect id outside
// the table draws.
#include "transition_fixture.h"
#include "win16/display.h"
#include "win16/runtime.h"

namespace dravelt_test {
namespace {

// Compares kind by kind rather than by a total, so a leaked bitmap cannot be hidden by a brush
// released too many.
bool same_objects(const win16::gdi::ObjectCounts& a, const win16::gdi::ObjectCounts& b) {
    return a.dc == b.dc && a.bitmap == b.bitmap && a.palette == b.palette && a.brush == b.brush && a.pen == b.pen;
}

// CTest runs each test in a process of its own, so this one sees the library as loaded.
TEST_F(TransitionTest, TheStatusIsZeroBeforeAnyTransition) { EXPECT_EQ(dravelt_last_status(), kDraveltStatusNone); }

TEST_F(TransitionTest, BadArgumentsDrawNothingAndLeaveStatusZero) {
    // Created before the loop, so it is part of both object counts in each case and never shows up
    // as a difference.
    const HDC memory_without_bitmap = CreateCompatibleDC(window_dc);
    struct Case {
        const char* what;
        Placement at;
        HDC dest;
        HDC source;
    };
    // Each row spoils one thing and keeps the rest usable. The edge rows miss by a single pixel:
    // 10 rows starting at `kPictureHeight - 9` end at `kPictureHeight + 1`, one past the last
    // allowed end.
    const Case cases[] = {
        {"a width of 0", Placement{0, 0, 0, kPictureHeight}, window_dc, picture_dc},
        {"a height of 0", Placement{0, 0, kPictureWidth, 0}, window_dc, picture_dc},
        {"a negative width", Placement{0, 0, -5, kPictureHeight}, window_dc, picture_dc},
        {"a negative height", Placement{0, 0, kPictureWidth, -1}, window_dc, picture_dc},
        {"a source past the bitmap's right edge", Placement{0, 0, kPictureWidth, kPictureHeight, 1, 0}, window_dc,
         picture_dc},
        {"a source past its bottom edge", Placement{0, 0, 10, 10, 0, kPictureHeight - 9}, window_dc, picture_dc},
        {"a source left of the bitmap", Placement{0, 0, 10, 10, -1, 0}, window_dc, picture_dc},
        {"a source wholly outside it", Placement{0, 0, 10, 10, 500, 500}, window_dc, picture_dc},
        {"bits of no raster operation", Placement{0, 0, kPictureWidth, kPictureHeight, 0, 0, 0x01CC0020}, window_dc,
         picture_dc},
        {"all high bits set", Placement{0, 0, kPictureWidth, kPictureHeight, 0, 0, 0xFFCC0020}, window_dc, picture_dc},
        {"a destination that is no DC", Placement{}, HDC(WORD{0x7777}), picture_dc},
        {"a destination of 0", Placement{}, HDC{}, picture_dc},
        {"a source that is no DC", Placement{}, window_dc, HDC(WORD{0x7777})},
        {"a source that is a window's DC", Placement{0, 0, 8, 8}, window_dc, window_dc},
        {"a memory DC without a bitmap", Placement{0, 0, 8, 8}, window_dc, memory_without_bitmap},
    };
    // Taken once, before any drawing in this test, and used as the expected screen for every case.
    const Picture untouched = screen();
    for (const Case& c : cases) {
        // A good transition first sets the status to drawn. Without it, the status of 0 expected
        // after the bad call could simply be left over from the start or from the previous case.
        transition(Row{5, 2, 0, 10});
        ASSERT_EQ(dravelt_last_status(), kDraveltStatusDrawn);
        // Wipes out what the good transition drew, so the screen matches `untouched` again before
        // the bad call.
        BitBlt(window_dc, 0, 0, kScreenWidth, kScreenHeight, background_dc, 0, 0, SRCCOPY);
        // These three readings come after the good transition and the repaint, so only what the
        // bad call itself does can change them.
        const std::uint32_t transitions = win16::transitions_begun();
        const auto objects = win16::gdi::live_objects();
        const int polls = host.polls;
        // Calls the library directly because both DCs vary by case. The effect values 5, 2, 0, 10
        // are those of the good transition above, which leaves the case's own arguments as the
        // only reason for refusal.
        const WORD result = dravelt_transition_blt(
            c.dest, static_cast<std::int16_t>(c.at.x), static_cast<std::int16_t>(c.at.y),
            static_cast<std::int16_t>(c.at.width), static_cast<std::int16_t>(c.at.height), c.source,
            static_cast<std::int16_t>(c.at.source_x), static_cast<std::int16_t>(c.at.source_y), c.at.rop, 5, 2, 0, 10,
            0xFFFF, 0, 0, HGLOBAL{});
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(dravelt_last_status(), kDraveltStatusNone) << c.what;
        EXPECT_TRUE(screen() == untouched) << c.what;
        EXPECT_EQ(win16::transitions_begun(), transitions) << c.what << ": no transition";
        EXPECT_EQ(host.polls, polls) << c.what;
        EXPECT_TRUE(same_objects(win16::gdi::live_objects(), objects)) << c.what;
    }
    DeleteDC(memory_without_bitmap);
}

// The whole source bitmap, or any part of it, is a good source.
TEST_F(TransitionTest, ASourceRectangleTouchingTheBitmapsEdgesIsGood) {
    EXPECT_EQ(transition(Row{1, 2, 0, 5}, Placement{0, 0, kPictureWidth, kPictureHeight, 0, 0}), 1);
    // The last pixel alone: starting at `kPictureWidth - 1` with a width of 1 ends at
    // `kPictureWidth`, which is still allowed because the end is exclusive. The bad case with
    // `source_x` 1 and the full width goes one further.
    EXPECT_EQ(transition(Row{1, 2, 0, 5}, Placement{0, 0, 1, 1, kPictureWidth - 1, kPictureHeight - 1}), 1);
}

TEST_F(TransitionTest, AnIdOutsideTheTableDrawsThePictureAtOnce) {
    for (const WORD id : {WORD{0}, WORD{6}, WORD{12}, WORD{0xFFFF}}) {
        // A new session for each id, since the counts expected below (no sleeps, one poll) are for
        // a single transition.
        stop();
        start(win16::display::Depth::TrueColor);
        press('A');  // nothing to stop: the picture is drawn before anything looks
        // SRCINVERT combines the picture with what is already on the screen by XOR, so drawing it
        // twice would bring the background back. A second pass over the same pixels therefore
        // fails the comparison, which SRCCOPY would not reveal.
        const Placement at{4, 4, kPictureWidth, kPictureHeight, 0, 0, SRCINVERT};
        const Picture expected = expected_after(at);
        const DWORD begin = GetTickCount();
        EXPECT_EQ(transition(Row{id, 2, 0, 10}, at), 1) << id;
        EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn) << id;
        EXPECT_TRUE(screen() == expected) << id;
        EXPECT_EQ(GetTickCount(), begin) << id << ": no time passes";
        EXPECT_EQ(host.sleeps, 0) << id;
        EXPECT_EQ(host.polls, 1) << id << ": the host still gets its moment";
        EXPECT_EQ(take_queue().size(), 2u) << id << ": the input stays";
        // The record keeps the id as the caller gave it, even when it names no effect.
        EXPECT_EQ(win16::recent_transitions().back().effect, id);
    }
}

// Pieces cut in pixels cannot follow a mapping mode, and a DC copied onto itself would read
// pixels its own earlier pieces changed: both are drawn at once, to BitBlt's picture.
TEST_F(TransitionTest, WhatPiecesCannotDrawExactlyIsDrawnAtOnce) {
    const HDC screen_copy = CreateCompatibleDC(window_dc);
    // Made compatible with the window's DC, because a new memory DC would yield a monochrome
    // bitmap.
    const HBITMAP bits = CreateCompatibleBitmap(window_dc, kScreenWidth, kScreenHeight);
    const HGDIOBJ held = SelectObject(screen_copy, bits);
    paint_background(screen_copy, kScreenWidth, kScreenHeight);
    // Source and destination overlap by 25 by 17 pixels here. BitBlt's own result for the
    // overlapping copy is the reference, read back pixel by pixel.
    BitBlt(screen_copy, 5, 3, 30, 20, screen_copy, 0, 0, SRCCOPY);
    Picture expected;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) expected.push_back(GetPixel(screen_copy, x, y));
    }
    // The reference copy changed the bitmap, so the background is painted again and the transition
    // starts from the same pixels.
    paint_background(screen_copy, kScreenWidth, kScreenHeight);
    EXPECT_EQ(dravelt_transition_blt(screen_copy, 5, 3, 30, 20, screen_copy, 0, 0, SRCCOPY, 1, 2, 0, 10, 0xFFFF, 0, 0,
                                     HGLOBAL{}),
              1);
    Picture got;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) got.push_back(GetPixel(screen_copy, x, y));
    }
    EXPECT_TRUE(got == expected) << "a DC copied onto itself";
    // The effect is a valid one, so the absence of any sleep shows that the pieces were passed
    // over, not merely that the result came out right.
    EXPECT_EQ(host.sleeps, 0);

    // In this mode a unit is a hundredth of an inch and y grows upwards, so logical coordinates no
    // longer equal pixels.
    SetMapMode(window_dc, MM_LOENGLISH);
    EXPECT_EQ(transition(Row{1, 2, 0, 10}, Placement{0, 0, 10, 10}), 1);
    EXPECT_EQ(host.sleeps, 0) << "another mapping mode";
    SetMapMode(window_dc, MM_TEXT);

    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(screen_copy, held);
    DeleteObject(bits);
    DeleteDC(screen_copy);
}

TEST_F(TransitionTest, TheStatusFollowsTheLastCall) {
    transition(Row{7, 2, 0, 10});
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn);
    // A key arrives at every poll, so the transition finds input while it is under way and ends as
    // stopped.
    host.on_poll = [](int) { press('A'); };
    transition(Row{8, 2, 0, 10});
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusStopped);
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusStopped) << "asking again changes nothing";
    // Removed before the next calls, as the last transition has to run to its end undisturbed.
    host.on_poll = nullptr;
    // An empty rectangle is refused, and the refusal replaces the stopped status instead of
    // leaving it in place.
    transition(Row{8, 2, 0, 10}, Placement{0, 0, 0, 0});
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusNone);
    transition(Row{9, 24, 0, 50});
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn);
}

// Without a host nothing can be paced or shown: the picture is drawn at once.
TEST_F(TransitionTest, WithoutAHostThePictureIsDrawnAtOnce) {
    win16::host::install(nullptr);
    const Placement at{2, 2, kPictureWidth, kPictureHeight, 0, 0, SRCCOPY};
    const Picture expected = expected_after(at);
    EXPECT_EQ(transition(Row{9, 24, 0, 50}, at), 1);
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn);
    EXPECT_TRUE(screen() == expected);
    // Reached even when a check above fails, since EXPECT macros do not leave the test; the
    // fixture gets its host back either way.
    win16::host::install(&host);
}

}  // namespace
}  // namespace dravelt_test
