// Blanking on the program's own windows: the program loaded with its resources and its
// windows made as at start, a scripted stand-in decoder, a recording stand-in transition
// library, a stand-in activity hook, and the virtual clock moved tick by tick. Loops that
// wait for input (the password dialogs) play the test's steps, one per wait.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "../program_stand_in.h"
#include "../render/presentation_fixture.h"

namespace blanking_test {

using render_test::decoder;
using render_test::transitions;

class StepHost : public app_test::IdleHost {
public:
    void wait(std::optional<DWORD> deadline) override;
    void sleep(DWORD ms) override { win16::advance_virtual_clock(ms); }

    std::deque<std::function<void()>> steps;
    std::optional<DWORD> deadline;  // of the wait that plays the current step
    int unplanned_waits = 0;        // waits that found no step left (each answered with Esc)
};

class BlankingTest : public render_test::PresentationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's windows as at start, the full-screen window hidden; timer 1 runs from
    // the tick the clock reads now. Catalogue: VMR001.IMJ to VMR005.IMJ.
    void start_program(const win16::display::Mode& mode = {640, 480, win16::display::Depth::TrueColor});

    // Everything queued and due now, dispatched as the message loop would.
    static void pump();
    // The clock moves `ms` on; every timer tick on the way is delivered at its own tick.
    void advance(DWORD ms);
    // The clock moves to the next tick of timer 1, which is delivered.
    void to_next_tick();
    DWORD next_tick() const;

    // Runs at the next wait for input inside a nested loop (a password dialog).
    void then(std::function<void()> step) { steps.steps.push_back(std::move(step)); }
    // A step: the clock moves on to the timer that the waiting loop is due to deliver.
    void then_next_tick();
    int unplanned_waits() const { return steps.unplanned_waits; }

    // Blanking as Blank Now starts it, and what it leaves queued.
    static void blank_now();

    static void type(const std::string& text);
    static void move_to(int x, int y);
    static void button(win16::host::MouseButton which, bool down, int x = 320, int y = 240);

    // The cursor's show count (visible while it is 0 or more).
    static int cursor_count();
    // The open password entry dialog, or 0.
    static HWND password_dialog();

    StepHost steps;
    DWORD timer_start = 0;
};

using render_test::hardware_color;
// Key down and up into the queue, as a person types it.
using render_test::press;

}  // namespace blanking_test
