/*
 * Drives the program through a test on a virtual clock, with input injected into its queue. Steps
 * queued with then() run when a nested loop asks the host to wait, while pump, to_next_tick and
 * advance deliver messages from outside such loops. The one-second ticks are counted from
 * timer_start, so start_program has to run before the clock is moved by ticks.
 */
#include "blanking_fixture.h"

#include <cctype>

#include "blanking/blanking.h"
#include "shell/app_state.h"

namespace blanking_test {

namespace {

constexpr DWORD kTimerPeriod = 1000;
constexpr int kMostUnplannedWaits = 50;

win16::host::InputEvent key_event(win16::host::InputKind kind, WORD vk, char ch) {
    win16::host::InputEvent event;
    event.kind = kind;
    event.vk = vk;
    event.ch = ch;
    return event;
}

}  // namespace

void StepHost::wait(std::optional<DWORD> until) {
    // The signed difference keeps this right when the tick count wraps: a deadline of 5 at tick
    // 0xFFFFFFFB is 10 ms ahead, not long past.
    if (until && static_cast<std::int32_t>(*until - GetTickCount()) <= 0) return;  // a timer is due
    deadline = until;
    if (!steps.empty()) {
        // The step leaves the queue before it runs, since it may open another loop whose wait must
        // play the one after it.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return;
    }
    // A loop the test did not plan for: Esc ends a dialog, so the test fails instead of
    // hanging; loops inside loops without end are ended by a quit.
    if (++unplanned_waits == kMostUnplannedWaits) {
        ADD_FAILURE() << "loops inside loops kept waiting for input";
        PostQuitMessage(99);
    }
    press(VK_ESCAPE);
    if (until) win16::set_virtual_clock(*until);
}

void BlankingTest::SetUp() {
    PresentationTest::SetUp();
    win16::host::install(&steps);
}

void BlankingTest::TearDown() {
    EXPECT_TRUE(steps.steps.empty()) << steps.steps.size() << " steps were never played";
    PresentationTest::TearDown();
}

void BlankingTest::start_program(const win16::display::Mode& mode) {
    timer_start = GetTickCount();
    start(mode, false);
    steps.unplanned_waits = 0;
    static const char* const kNames[] = {"VMR001.IMJ", "VMR002.IMJ", "VMR003.IMJ", "VMR004.IMJ", "VMR005.IMJ"};
    for (const char* name : kNames) lstrcpy(app.photo_names[app.photo_count++], name);
    pump();
}

void BlankingTest::pump() {
    MSG msg;
    for (int i = 0; i < 10000; ++i) {
        if (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) return;
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit off the queue, so it is posted again for the loop that
            // looks next.
            PostQuitMessage(static_cast<std::int16_t>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ADD_FAILURE() << "the queue never ran empty";
}

DWORD BlankingTest::next_tick() const {
    // The result lies strictly after now: 999 ms after timer_start gives 1000, exactly 1000 gives
    // 2000.
    const DWORD since = GetTickCount() - timer_start;
    return timer_start + (since / kTimerPeriod + 1) * kTimerPeriod;
}

void BlankingTest::to_next_tick() {
    win16::set_virtual_clock(next_tick());
    pump();
}

void BlankingTest::advance(DWORD ms) {
    // The end is fixed before pump, as handlers may move the clock. A tick on the end itself still
    // counts: 250 ms after timer_start, advance(1750) delivers the ticks at 1000 and 2000.
    const DWORD end = GetTickCount() + ms;
    pump();
    while (static_cast<std::int32_t>(next_tick() - end) <= 0) to_next_tick();
    win16::set_virtual_clock(end);
    pump();
}

void BlankingTest::then_next_tick() {
    // The tick is worked out when the step plays, not when it is queued, because the clock may
    // have moved by then.
    then([this] { win16::set_virtual_clock(next_tick()); });
}

void BlankingTest::blank_now() {
    start_blanking();
    pump();
}

void BlankingTest::type(const std::string& text) {
    for (char ch : text) {
        const WORD vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(ch)));
        win16::user::inject_input(key_event(win16::host::InputKind::KeyDown, vk, ch));
        win16::user::inject_input(key_event(win16::host::InputKind::KeyUp, vk, 0));
    }
}

void BlankingTest::move_to(int x, int y) {
    win16::host::InputEvent event;
    event.kind = win16::host::InputKind::MouseMove;
    event.pt = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    win16::user::inject_input(event);
}

void BlankingTest::button(win16::host::MouseButton which, bool down, int x, int y) {
    win16::host::InputEvent event;
    event.kind = down ? win16::host::InputKind::ButtonDown : win16::host::InputKind::ButtonUp;
    event.button = which;
    event.pt = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    win16::user::inject_input(event);
}

int BlankingTest::cursor_count() {
    // ShowCursor returns the new count, so a cursor at -1 gives 0 here and -1 after the
    // subtraction; the second call undoes the first.
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}

HWND BlankingTest::password_dialog() {
    for (const auto& window : win16::inspect::top_level_windows()) {
        if (window.visible && window.title == "Password Entry") return window.hwnd;
    }
    return HWND{};
}

}  // namespace blanking_test
