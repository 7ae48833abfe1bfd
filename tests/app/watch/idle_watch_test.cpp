// The one-second timer on the program's own windows: the idle watch's tests in their order,
// the blanker delay, the photo cycle of each display mode, ticks during the start-up
// password, and the clock's wrap.
#include <windows.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../blanking/blanking_fixture.h"
#include "blanking/blanking.h"
#include "blanking/photo_choice.h"
#include "shell/app_state.h"
#include "watch/idle_watch.h"

namespace blanking_test {
namespace {

constexpr DWORD kMinute = 60000;
constexpr DWORD before_wrap(DWORD ms) { return 0u - ms; }

class IdleWatchTest : public BlankingTest {
protected:
    // The tick at which blanking began, stepping the timer for at most `limit` ms.
    std::optional<DWORD> first_blanking_tick(DWORD limit) {
        const DWORD end = GetTickCount() + limit;
        while (app.blank_state == 0 && static_cast<std::int32_t>(next_tick() - end) <= 0) to_next_tick();
        if (app.blank_state == 0) return std::nullopt;
        return GetTickCount();
    }

    // The ticks at which photos were decoded, each pass taking 300 ms of the clock.
    std::vector<DWORD> decode_ticks;
    void record_decodes() {
        decoder.during = [this] {
            decode_ticks.push_back(GetTickCount());
            win16::advance_virtual_clock(300);
        };
    }
};

TEST_F(IdleWatchTest, TheIdleStepsTestsApplyInTheirOrder) {
    enum class Outcome { Rearmed, Blanks, Unchanged };
    const POINT top_right{639, 0};
    const POINT bottom_right{639, 479};
    const POINT middle{320, 240};
    const struct {
        const char* what;
        bool activity;
        POINT cursor;
        bool dos_box;
        bool delay_over;
        Outcome outcome;
    } rows[] = {
        {"activity before everything", true, top_right, true, true, Outcome::Rearmed},
        {"the blank-now corner, even over a DOS box", false, top_right, true, false, Outcome::Blanks},
        {"the blank-now corner", false, top_right, false, false, Outcome::Blanks},
        {"a DOS box before the never-blank corner", false, bottom_right, true, true, Outcome::Rearmed},
        {"a DOS box before the delay", false, middle, true, true, Outcome::Rearmed},
        {"the never-blank corner before the delay", false, bottom_right, false, true, Outcome::Unchanged},
        {"the delay over", false, middle, false, true, Outcome::Blanks},
        {"the delay not over", false, middle, false, false, Outcome::Unchanged},
        {"a pixel below the blank-now corner", false, {639, 1}, false, false, Outcome::Unchanged},
        {"a pixel left of the never-blank corner", false, {638, 479}, false, true, Outcome::Blanks},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        start_program();
        app.blanker_delay = 1;
        move_to(row.cursor.x, row.cursor.y);
        pump();
        if (row.dos_box) win16::user::set_dos_box_active(true);
        const DWORD tick = next_tick();
        const DWORD reference = tick - (row.delay_over ? kMinute : kMinute - 1);
        app.idle_since = reference;
        app_test::hook_activity = row.activity ? 1 : 0;
        app_test::hook_activity_asks = 0;

        to_next_tick();
        EXPECT_EQ(app_test::hook_activity_asks, 1);
        switch (row.outcome) {
            case Outcome::Rearmed:
                EXPECT_EQ(app.blank_state, 0);
                EXPECT_EQ(app.idle_since, tick);
                break;
            case Outcome::Blanks:
                EXPECT_EQ(app.blank_state, 1);
                EXPECT_TRUE(IsWindowVisible(app.hwnd_full));
                if (row.delay_over && row.cursor.y != 0) {
                    EXPECT_EQ(app.idle_since, 0u) << "cleared by the elapsed test";
                }
                break;
            case Outcome::Unchanged:
                EXPECT_EQ(app.blank_state, 0);
                EXPECT_EQ(app.idle_since, reference);
                break;
        }
    }
}

// Ten minutes are 600,000 ms from the last activity the hook reported.
TEST_F(IdleWatchTest, BlankingStartsAtTheFirstTickOnceTheDelayHasPassed) {
    for (DWORD activity_at : {0u, 300000u}) {
        SCOPED_TRACE(activity_at);
        start_program();
        app.blanker_delay = 10;
        const DWORD started = timer_start;
        if (activity_at) {
            advance(activity_at - 1);
            app_test::hook_activity = 1;  // reported at the tick at activity_at
        }
        const auto blanked = first_blanking_tick(20 * kMinute);
        ASSERT_TRUE(blanked);
        EXPECT_EQ(*blanked - started, activity_at + 600000);
        EXPECT_EQ(decoder.calls, 1);
    }
}

TEST_F(IdleWatchTest, WhenDisabledNothingBlanksByItselfButBlankNowStillBlanksAndCycles) {
    start_program();
    app.enabled = 0;
    app.blanker_delay = 1;
    app.display_mode = DISPLAY_CYCLE_FX;
    app.cycle_delay = 1;
    move_to(639, 0);
    app_test::hook_activity_asks = 0;
    advance(3 * kMinute);
    EXPECT_EQ(app.blank_state, 0);
    EXPECT_EQ(app_test::hook_activity_asks, 0) << "the hook is not even asked";

    blank_now();
    EXPECT_EQ(app.blank_state, 1);
    advance(3000);
    EXPECT_EQ(decoder.calls, 4) << "the first photo and one a second after it";
    EXPECT_EQ(app_test::hook_activity_asks, 0);
}

// Each photo comes at the first tick cycle_delay seconds after the previous one was finished.
TEST_F(IdleWatchTest, TheCyclingModesPutUpAPhotoCycleDelayAfterThePreviousOneFinished) {
    for (std::int16_t mode : {DISPLAY_CYCLE_FX, DISPLAY_CYCLE}) {
        SCOPED_TRACE(mode);
        start_program();
        decode_ticks.clear();
        app.display_mode = mode;
        app.cycle_delay = 5;
        record_decodes();
        to_next_tick();
        const DWORD blanked = GetTickCount();
        blank_now();
        advance(20000);
        const std::vector<DWORD> expected = {blanked, blanked + 6000, blanked + 12000, blanked + 18000};
        EXPECT_EQ(decode_ticks, expected);
        ASSERT_EQ(decoder.paths.size(), 4u);
        if (mode == DISPLAY_CYCLE) {
            const std::vector<std::string> in_order = {"C:\\VMR\\VMR001.IMJ", "C:\\VMR\\VMR002.IMJ",
                                                       "C:\\VMR\\VMR003.IMJ", "C:\\VMR\\VMR004.IMJ"};
            EXPECT_EQ(decoder.paths, in_order);
        } else {
            for (const std::string& path : decoder.paths) {
                EXPECT_TRUE(path.size() == 17 && path.rfind("C:\\VMR\\VMR00", 0) == 0) << path;
            }
        }
        EXPECT_EQ(app.cycle_since, blanked + 18300);
    }
}

// Input during a cycled photo: one space key, and the display ends through it; when the
// password is refused the next photo still waits a whole delay after the stopped one.
TEST_F(IdleWatchTest, InputDuringACycledPhotoPostsOneSpaceKey) {
    start_program();
    app.display_mode = DISPLAY_CYCLE_FX;
    app.cycle_delay = 5;
    app.password_back = 1;
    lstrcpy(app.password, "abc");
    record_decodes();
    to_next_tick();
    const DWORD blanked = GetTickCount();
    blank_now();
    advance(5000);
    std::vector<win16::inspect::Delivery> posted_keys;
    win16::inspect::observe_deliveries([&](const win16::inspect::Delivery& d) {
        if (d.posted && d.hwnd == app.hwnd_full && d.message == WM_KEYDOWN) posted_keys.push_back(d);
    });
    bool dialog = false;
    then([&] {
        dialog = password_dialog() != HWND{};
        press(VK_ESCAPE);
    });
    decoder.key_during_decode = true;
    advance(1000);  // the photo at blanked + 6000
    decoder.key_during_decode = false;
    win16::inspect::observe_deliveries({});
    ASSERT_EQ(posted_keys.size(), 1u);
    EXPECT_EQ(posted_keys[0].wParam, VK_SPACE);
    EXPECT_EQ(posted_keys[0].lParam, 0);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(app.blank_state, 1);
    EXPECT_EQ(app.cycle_since, blanked + 6300) << "kept as the stopped pass set it";

    advance(6000);
    const std::vector<DWORD> expected = {blanked, blanked + 6000, blanked + 12000};
    EXPECT_EQ(decode_ticks, expected);
}

TEST_F(IdleWatchTest, TheSelectedPhotoAndThePhotoOfTheMonthStayUp) {
    for (std::int16_t mode : {DISPLAY_SELECTED, DISPLAY_MONTH, std::int16_t{1999}}) {
        SCOPED_TRACE(mode);
        start_program();
        app.display_mode = mode;
        app.cycle_delay = 1;
        blank_now();
        advance(30000);
        EXPECT_EQ(decoder.calls, 1);
        EXPECT_EQ(app.blank_state, 1);
    }
}

// Timer 1 runs from the main window's creation, so its ticks come while the start-up password
// dialog is open; with the pointer in the blank-now corner they still never blank.
TEST_F(IdleWatchTest, TicksDuringTheStartUpPasswordNeverBlank) {
    std::ofstream(root / "windows" / "WIN.INI") << "[Vistamere]\nPASSWORD START=1\nPASSWORD=abc\nBLANKER_DELAY=1\n";
    bool dialog = false;
    then([&] {
        dialog = password_dialog() != HWND{};
        move_to(639, 0);
    });
    for (int i = 0; i < 70; ++i) then_next_tick();
    struct {
        std::int16_t blank_state = -5;
        HWND full = HWND(1);
        int decodes = -1;
        int asks = -1;
    } in_dialog;
    then([&] {
        in_dialog = {app.blank_state, app.hwnd_full, decoder.calls, app_test::hook_activity_asks};
        type("abc");
        press(VK_RETURN);
    });
    start_program();
    EXPECT_TRUE(dialog);
    EXPECT_EQ(in_dialog.blank_state, 0);
    EXPECT_EQ(in_dialog.full, HWND{}) << "no full-screen window yet";
    EXPECT_EQ(in_dialog.decodes, 0);
    EXPECT_EQ(in_dialog.asks, 0);
    EXPECT_GE(GetTickCount() - timer_start, 70000u);
    ASSERT_TRUE(IsWindow(app.hwnd_full));
    EXPECT_EQ(app.blank_state, 0);

    // Once start-up has completed, the corner blanks at the next tick.
    to_next_tick();
    EXPECT_EQ(app.blank_state, 1);
}

TEST_F(IdleWatchTest, TheClockWrapsBetweenTheTicksThatBlankAndCycle) {
    // The idle delay runs over the wrap of the 32-bit count.
    win16::set_virtual_clock(before_wrap(30500));
    start_program();
    app.blanker_delay = 1;
    const auto blanked = first_blanking_tick(2 * kMinute);
    ASSERT_TRUE(blanked);
    EXPECT_EQ(*blanked, 29500u);

    // The photo cycle too: the first photo just before the wrap, the next two after it.
    win16::set_virtual_clock(before_wrap(3300));
    start_program();
    decode_ticks.clear();
    app.display_mode = DISPLAY_CYCLE;
    app.cycle_delay = 2;
    record_decodes();
    to_next_tick();  // before_wrap(2300)
    blank_now();
    advance(8000);
    const std::vector<DWORD> expected = {before_wrap(2300), 700, 3700};
    EXPECT_EQ(decode_ticks, expected);
}

}  // namespace
}  // namespace blanking_test
