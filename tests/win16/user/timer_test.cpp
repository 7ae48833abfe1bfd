// Timers on the virtual clock: never early, one pending message per timer, the order of
// several, KillTimer, the pool of 16, and the callback form.
#include "user_fixture.h"
#include "win16/runtime.h"

namespace win16::user::testing {
namespace {

// The clock is set to absolute times, so each test counts from start, read once the window exists.
class Timers : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        w = make_top("T");
        start = GetTickCount();
    }
    // Removes the ticks without dispatching them. The loop ends because a removed tick is not due
    // again until the clock moves, which polling does not do.
    int pending_ticks() {
        int n = 0;
        MSG msg;
        while (PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE)) ++n;
        return n;
    }
    HWND w;
    DWORD start = 0;
};

TEST_F(Timers, NeverEarlyAndCoalescedWhenLate) {
    ASSERT_EQ(SetTimer(w, 1, 1000, nullptr), 1);
    set_virtual_clock(start + 999);
    EXPECT_EQ(pending_ticks(), 0);
    set_virtual_clock(start + 1000);
    EXPECT_EQ(pending_ticks(), 1);
    // After the tick at 1000, the due times 2000, 3000 and 4000 have all passed, but they merge
    // into one message. The next is due at 5000, a multiple of the period, and not at 5500, a
    // period after the late retrieval.
    set_virtual_clock(start + 4500);  // three and a half periods late
    EXPECT_EQ(pending_ticks(), 1) << "one WM_TIMER however many periods passed";
    set_virtual_clock(start + 4999);
    EXPECT_EQ(pending_ticks(), 0) << "the timer keeps its rhythm";
    set_virtual_clock(start + 5000);
    EXPECT_EQ(pending_ticks(), 1);
}

TEST_F(Timers, NoRemoveLeavesTheTickPending) {
    SetTimer(w, 4, 100, nullptr);
    set_virtual_clock(start + 100);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 4);
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(pending_ticks(), 1);
}

TEST_F(Timers, SeveralTimersComeInTheOrderTheyFallDue) {
    SetTimer(w, 1, 300, nullptr);
    SetTimer(w, 2, 500, nullptr);
    std::vector<std::pair<UINT, DWORD>> ticks;
    MSG msg;
    // Nothing here sets the clock: each time GetMessage runs dry, the host jumps to the nearest
    // due time. At 1500 both timers are due, and timer 1 is expected first.
    while (ticks.size() < 8 && GetMessage(&msg, HWND{}, 0, 0)) {
        if (msg.message == WM_TIMER) ticks.emplace_back(msg.wParam, GetTickCount() - start);
        DispatchMessage(&msg);
    }
    std::vector<std::pair<UINT, DWORD>> expected{{1, 300},  {2, 500},  {1, 600},  {1, 900},
                                                 {2, 1000}, {1, 1200}, {1, 1500}, {2, 1500}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(Timers, KillTimerStopsItAndSettingAgainRestarts) {
    SetTimer(w, 1, 100, nullptr);
    set_virtual_clock(start + 50);
    // The due time moves from 100 to 150, so the check at 120 would catch a timer still running on
    // its first setting.
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 1) << "setting again restarts the count";
    set_virtual_clock(start + 120);
    EXPECT_EQ(pending_ticks(), 0);
    set_virtual_clock(start + 150);
    EXPECT_EQ(pending_ticks(), 1);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    set_virtual_clock(start + 1000);
    EXPECT_EQ(pending_ticks(), 0);
    EXPECT_FALSE(KillTimer(w, 99));
}

TEST_F(Timers, PoolOfSixteenCanBeExhausted) {
    for (UINT id = 1; id <= 16; ++id) ASSERT_EQ(SetTimer(w, id, 1000, nullptr), id);
    EXPECT_EQ(SetTimer(w, 17, 1000, nullptr), 0);
    // Timers without a window draw on the same pool, so this one is refused too.
    EXPECT_EQ(SetTimer(HWND{}, 0, 1000, [](HWND, UINT, UINT, DWORD) {}), 0);
    EXPECT_EQ(SetTimer(w, 5, 2000, nullptr), 5) << "an existing timer can still be set again";
    KillTimer(w, 3);
    EXPECT_EQ(SetTimer(w, 17, 1000, nullptr), 17);
    EXPECT_EQ(SetTimer(HWND(WORD{0x7777}), 1, 1000, nullptr), 0) << "no timer for a bad window";
}

// A timer procedure is a plain function pointer that can't capture a test's locals, hence the
// static list. It outlives a test, so its user clears it first.
struct CallbackLog {
    static inline std::vector<std::pair<UINT, DWORD>> calls;
    static void CALLBACK tick(HWND hwnd, UINT message, UINT id, DWORD time) {
        EXPECT_FALSE(hwnd);
        EXPECT_EQ(message, WM_TIMER);
        calls.emplace_back(id, time);
    }
};

TEST_F(Timers, CallbackTimerRunsItsProcedureInsteadOfAWindow) {
    CallbackLog::calls.clear();
    // With no window the id passed in is not kept; the returned one identifies the timer in the
    // callback and in KillTimer.
    UINT id = SetTimer(HWND{}, 0, 200, CallbackLog::tick);
    ASSERT_NE(id, 0);
    MessageLog log;
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    DispatchMessage(&msg);
    ASSERT_EQ(CallbackLog::calls.size(), 1u);
    EXPECT_EQ(CallbackLog::calls[0].first, id);
    EXPECT_EQ(CallbackLog::calls[0].second, start + 200);
    EXPECT_TRUE(log.entries().empty()) << "no window procedure saw it";
    EXPECT_TRUE(KillTimer(HWND{}, id));
}

TEST_F(Timers, ShortPeriodsRunAtTheTimerResolution) {
    // A period of 1 ms is stretched to 55 ms: nothing at 54, one tick at 55.
    SetTimer(w, 1, 1, nullptr);
    set_virtual_clock(start + 54);
    EXPECT_EQ(pending_ticks(), 0);
    set_virtual_clock(start + 55);
    EXPECT_EQ(pending_ticks(), 1);
}

TEST_F(Timers, TickCountWrapDoesNotStopATimer) {
    // The wrap is 256 ms away, so the timer falls due at a tick count of 1000 - 256 = 744, a
    // smaller number than the one it was set at.
    set_virtual_clock(0xFFFFFF00u);
    SetTimer(w, 1, 1000, nullptr);
    set_virtual_clock(0xFFFFFF00u + 999);
    EXPECT_EQ(pending_ticks(), 0);
    set_virtual_clock(0xFFFFFF00u + 1000);  // past the wrap
    EXPECT_EQ(pending_ticks(), 1);
}

}  // namespace
}  // namespace win16::user::testing
