// The photo pass's two transitions as the transition library receives them: their
// arguments, their rows of the effect table, and the input waiting when they start.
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

const win16::display::Mode kTrueColor{640, 480, win16::display::Depth::TrueColor};
constexpr COLORREF kBlack = RGB(0, 0, 0);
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

using TransitionTest = PresentationTest;

TEST_F(TransitionTest, BothTransitionsGetTheirSeventeenArgumentsInOrder) {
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
TEST_F(TransitionTest, EachTransitionDrawsItsRowFromTheGenerator) {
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
TEST_F(TransitionTest, KeysWaitingBeforeATransitionAreDroppedNotHandedOn) {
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

TEST_F(TransitionTest, EffectBlitDrawsNothingWithoutADeviceContextOrABitmap) {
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
