/*
 * Runs parsed scripts through ScriptRunner against a fake clock and a fake desktop, so that hours
 * or a tick wrap cost no real time. The tests play the program's part: they call wait with the
 * tick of the next timer, or with none, and poll at decode and transition points. The runner
 * answers by moving the clock, injecting input or running commands, which FakeDesktop records in a
 * log stamped with the current tick. Most checks compare that log, since it shows order and time
 * together.
 */
#include <gtest/gtest.h>

#include "host/headless/script_runner.h"
#include "win16/messages.h"

namespace win16::headless {
namespace {

// Thrown by FakeDesktop::stop, so a test can catch the end of a run and look at its line and
// message.
struct Stopped {
    int line;
    std::string message;
};

struct FakeClock : ScriptClock {
    DWORD tick = 0;
    int interruptions = 0;  // sleeps a request of another program cuts short, halfway
    DWORD now() override { return tick; }
    // Time moves only here. The result is true when the target was reached; false means a request
    // cut the sleep short and the caller has to come back for the rest.
    bool reach(DWORD target, Interrupt interrupt) override {
        EXPECT_TRUE(tick_reached(target, tick)) << "time never runs backwards";
        if (interrupt == Interrupt::ByRequests && interruptions > 0) {
            --interruptions;
            // The unsigned difference is right across the tick wrap as well. From 0 to 1000 the
            // clock stops at 500.
            tick += (target - tick) / 2;
            return false;
        }
        tick = target;
        return true;
    }
};

// Records what the script did, each entry stamped with the tick it happened at.
struct FakeDesktop : SessionDesktop {
    FakeClock& clock;
    std::vector<std::string> log;
    POINT cursor{0, 0};
    std::optional<RECT> control;
    explicit FakeDesktop(FakeClock& c) : clock(c) {}

    void note(const std::string& what) { log.push_back(std::to_string(clock.tick) + " " + what); }
    int requests = 0;
    // Asking uses up one request, so requests = 1 gives true once and false from then on. The
    // first test keeps the count from dropping below zero.
    bool requests_waiting() override { return requests > 0 && requests-- > 0; }
    POINT pointer() override { return cursor; }
    void inject(const host::InputEvent& event) override {
        // The pointer must follow the injected events, because the runner can ask for it through
        // pointer() when it builds the next click.
        if (event.kind == host::InputKind::MouseMove || event.kind == host::InputKind::ButtonDown) {
            cursor = event.pt;
        }
        // The kind is logged as its number: 0 is key down, 1 key up, 3 move, 4 press and 5
        // release. The comparison with MouseMove relies on the pointer kinds coming last in the
        // enum. Pointer entries still show the unused vk, as in "3:0@120,210".
        note("input " + std::to_string(static_cast<int>(event.kind)) + ":" +
             (event.kind == host::InputKind::Char ? std::string(1, event.ch) : std::to_string(event.vk)) +
             (event.kind >= host::InputKind::MouseMove
                  ? "@" + std::to_string(event.pt.x) + "," + std::to_string(event.pt.y)
                  : ""));
    }
    // The id is ignored, so each control has the same rectangle; an empty optional stands for a
    // control that does not exist.
    std::optional<RECT> control_rect(int) override { return control; }
    std::uint32_t transitions = 0;  // begun so far
    std::uint32_t transitions_begun() override { return transitions; }
    void run(const Command& command) override { note("run line " + std::to_string(command.line)); }
    void end_session() override { note("end session"); }
    // The runner does not expect to continue after stop, and throwing keeps the noreturn promise
    // while letting the test go on.
    [[noreturn]] void stop(int line, const std::string& message) override { throw Stopped{line, message}; }
};

// A program with one periodic timer: it waits for whatever is due next and records ticks.
struct TimerProgram {
    ScriptRunner& runner;
    FakeClock& clock;
    FakeDesktop& desktop;
    DWORD period;
    DWORD next_due;
    // Set to false to play a program that ignores the end of the session and keeps its timer
    // going.
    bool quit_on_session_end = true;

    // Each round is one trip through a message loop. The limit on waits turns a runner that makes
    // no progress into a failed test instead of an endless loop.
    void run(int max_waits = 1000) {
        for (int i = 0; i < max_waits; ++i) {
            const std::size_t before = desktop.log.size();
            runner.wait(next_due);
            // A wait may return early, for input or a command, so the timer fires only once its
            // tick has really come.
            if (tick_reached(clock.tick, next_due)) {
                desktop.note("timer");
                next_due += period;
            }
            // The size check ensures that this round logged something, and so that back() is not
            // called on an empty log.
            if (quit_on_session_end && desktop.log.size() > before && desktop.log.back().ends_with("end session")) {
                return;
            }
        }
        FAIL() << "the program never ended";
    }
};

std::vector<Command> commands_of(const char* text) {
    ParsedScript script = parse_script(text);
    EXPECT_TRUE(script.errors.empty());
    // The script is not const, so its commands can be moved out rather than copied.
    return std::move(script.commands);
}

struct RunnerFixture : ::testing::Test {
    FakeClock clock;
    FakeDesktop desktop{clock};
};

TEST_F(RunnerFixture, TimersFallDueDuringAWaitAndTheOneAtItsEndComesFirst) {
    clock.tick = 10000;
    ScriptRunner runner(commands_of("wait 2500\nstate\nwait 500\nstate\n"), clock, desktop);
    TimerProgram program{runner, clock, desktop, 1000, 11000};
    program.run();
    const std::vector<std::string> expected = {
        "11000 timer", "12000 timer", "12500 run line 2", "13000 timer", "13000 run line 4", "13000 end session",
    };
    EXPECT_EQ(desktop.log, expected);
}

TEST_F(RunnerFixture, TimeCrossesTheTickWrap) {
    // The timers fall at -24, 976 and 1976 relative to the wrap, and the script's wait ends at
    // -1024 + 3000 = 1976. Comparing ticks with a plain less-than would go wrong here.
    clock.tick = 0xFFFFFC00;  // 1024 ms before the wrap
    ScriptRunner runner(commands_of("wait 3000\nstate\n"), clock, desktop);
    TimerProgram program{runner, clock, desktop, 1000, 0xFFFFFC00 + 1000};
    program.run();
    const std::vector<std::string> expected = {
        std::to_string(0xFFFFFFE8u) + " timer", "976 timer", "1976 timer", "1976 run line 2", "1976 end session",
    };
    EXPECT_EQ(desktop.log, expected);
}

TEST_F(RunnerFixture, InputArrivesOneEventPerWait) {
    // A key press is two events, and each needs a wait of its own so that the program can handle
    // the first before the second arrives. The third wait runs the state command and ends the
    // session.
    ScriptRunner runner(commands_of("key RETURN\nstate\n"), clock, desktop);
    runner.wait(std::nullopt);
    ASSERT_EQ(desktop.log.size(), 1u);
    EXPECT_EQ(desktop.log.back(), "0 input 0:13");
    runner.wait(std::nullopt);
    EXPECT_EQ(desktop.log.back(), "0 input 1:13");
    runner.wait(std::nullopt);
    const std::vector<std::string> rest = {"0 run line 2", "0 end session"};
    EXPECT_EQ(std::vector<std::string>(desktop.log.end() - 2, desktop.log.end()), rest);
}

TEST_F(RunnerFixture, ADueTimerIsServedBeforeAnyCommand) {
    clock.tick = 500;
    ScriptRunner runner(commands_of("state\n"), clock, desktop);
    // A timer due right now and one that is overdue both make wait return at once, with the script
    // untouched.
    runner.wait(DWORD{500});
    runner.wait(DWORD{400});
    EXPECT_TRUE(desktop.log.empty());
}

TEST_F(RunnerFixture, RequestsOfOtherProgramsAreServedFirstAndTheWaitGoesOn) {
    ScriptRunner runner(commands_of("wait 1000\nstate\n"), clock, desktop);
    desktop.requests = 1;
    runner.wait(std::nullopt);  // a request already waits: back to GetMessage at once
    EXPECT_EQ(clock.tick, 0u);
    EXPECT_TRUE(desktop.log.empty());
    clock.interruptions = 1;
    runner.wait(std::nullopt);  // one arrives halfway through the wait
    EXPECT_EQ(clock.tick, 500u);
    EXPECT_TRUE(desktop.log.empty());
    runner.wait(std::nullopt);  // the wait resumes where it was and the script goes on
    // The end stays at 1000, as fixed when the wait began; starting the 1000 ms afresh after the
    // interruption would give 1500.
    const std::vector<std::string> expected = {"1000 run line 2", "1000 end session"};
    EXPECT_EQ(desktop.log, expected);
}

TEST_F(RunnerFixture, AModulesPauseIsNotCutShort) {
    ScriptRunner runner(commands_of(""), clock, desktop);
    clock.interruptions = 5;
    runner.sleep(40);
    EXPECT_EQ(clock.tick, 40u);
    // The count is unchanged, which shows that sleep did not ask the clock for a wait that
    // requests may interrupt.
    EXPECT_EQ(clock.interruptions, 5);
}

TEST_F(RunnerFixture, CloseAndEndSessionLetTheProgramRunBeforeTheNextCommand) {
    ScriptRunner runner(commands_of("close\nstate\nendsession\nstate\n"), clock, desktop);
    runner.wait(std::nullopt);
    EXPECT_EQ(desktop.log, std::vector<std::string>{"0 run line 1"});
    runner.wait(std::nullopt);
    EXPECT_EQ(desktop.log, (std::vector<std::string>{"0 run line 1", "0 run line 2", "0 run line 3"}));
}

TEST_F(RunnerFixture, ClickControlPressesTheCentreAndSpinTheHalves) {
    // The centre is (120, 210). Spin presses the middle of the upper or lower half: with a height
    // of 20 these are y = 205 and y = 215.
    desktop.control = RECT{100, 200, 140, 220};
    ScriptRunner runner(commands_of("click-control 7\nspin 8 up\nspin 8 down\n"), clock, desktop);
    // Three clicks make nine events, one per wait, so after eight waits the last release is still
    // pending and missing from the expected list.
    for (int i = 0; i < 8; ++i) {
        runner.wait(std::nullopt);
    }
    const std::vector<std::string> expected = {
        "0 input 3:0@120,210", "0 input 4:0@120,210", "0 input 5:0@120,210",  // move, press, release
        "0 input 3:0@120,205", "0 input 4:0@120,205", "0 input 5:0@120,205",
        "0 input 3:0@120,215", "0 input 4:0@120,215",
    };
    EXPECT_EQ(desktop.log, expected);
}

TEST_F(RunnerFixture, AMissingControlStopsTheRunAtItsLine) {
    ScriptRunner runner(commands_of("state\n\nclick-control 2010\n"), clock, desktop);
    try {
        runner.wait(std::nullopt);
        FAIL() << "the run went on";
    } catch (const Stopped& stopped) {
        EXPECT_EQ(stopped.line, 3);
        EXPECT_NE(stopped.message.find("2010"), std::string::npos);
    }
}

TEST_F(RunnerFixture, AtCommandsFireAtTheirPollPointOnlyOnce) {
    ScriptRunner runner(commands_of("at decode key SPACE\nat transition state\nwait 1000\n"), clock, desktop);
    runner.poll(host::PollPoint::Decode);
    EXPECT_TRUE(desktop.log.empty()) << "not armed before the script reaches it";
    runner.wait(DWORD{100});  // arms both, then the wait runs up to the timer
    EXPECT_EQ(clock.tick, 100u);
    ++desktop.transitions;
    runner.poll(host::PollPoint::Transition);
    EXPECT_EQ(desktop.log, std::vector<std::string>{"100 run line 2"});
    runner.sleep(40);  // a transition's frame moves time
    runner.poll(host::PollPoint::Decode);
    // Both key events arrive within the one poll, unlike a key command of the script itself, which
    // takes a wait for each.
    const std::vector<std::string> expected = {"100 run line 2", "140 input 0:32", "140 input 1:32"};
    EXPECT_EQ(desktop.log, expected);
    runner.poll(host::PollPoint::Decode);
    runner.poll(host::PollPoint::Transition);
    EXPECT_EQ(desktop.log.size(), expected.size());
}

// Counted from where the script arms them, so a script can reach the photo's transition
// past the black one before it.
TEST_F(RunnerFixture, AtTransitionNFiresInTheNthTransitionFromWhereTheScriptIs) {
    desktop.transitions = 4;
    ScriptRunner runner(commands_of("at transition 2 state\nat transition state\nat transition 3 key A\n"
                                    "wait 100\nat transition 1 state\nwait 100\n"),
                        clock, desktop);
    runner.wait(DWORD{100});  // arms the first three
    // The counter goes up once per transition, while the polls stand for its frames. With several
    // frames, a command that fired twice would show up in the log.
    auto transition_frames = [&](int frames) {
        ++desktop.transitions;
        for (int i = 0; i < frames; ++i) {
            runner.poll(host::PollPoint::Transition);
        }
    };
    runner.poll(host::PollPoint::Transition);
    EXPECT_TRUE(desktop.log.empty()) << "a poll outside a new transition fires nothing";
    transition_frames(3);
    EXPECT_EQ(desktop.log, std::vector<std::string>{"100 run line 2"});
    transition_frames(3);
    EXPECT_EQ(desktop.log, (std::vector<std::string>{"100 run line 2", "100 run line 1"}));
    runner.wait(DWORD{200});  // arms line 5 for the next transition, the 8th
    transition_frames(1);
    const std::vector<std::string> expected = {"100 run line 2", "100 run line 1", "200 input 0:65", "200 input 1:65",
                                               "200 run line 5"};
    EXPECT_EQ(desktop.log, expected);
    transition_frames(2);
    EXPECT_EQ(desktop.log, expected);
}

TEST_F(RunnerFixture, AfterTheScriptAProgramWithNothingDueIsStopped) {
    ScriptRunner runner(commands_of("state\n"), clock, desktop);
    runner.wait(std::nullopt);
    EXPECT_EQ(desktop.log.back(), "0 end session");
    // With no timer and no commands left, nothing could ever wake the program, so the runner stops
    // it instead of waiting forever.
    EXPECT_THROW(runner.wait(std::nullopt), Stopped);
}

TEST_F(RunnerFixture, AfterTheScriptTimersRunOnButNotForever) {
    ScriptRunner runner(commands_of(""), clock, desktop);
    // The timer starts at 1000 with a period of 1000, and the program does not quit when the
    // session ends.
    TimerProgram program{runner, clock, desktop, 1000, 1000, false};
    try {
        program.run(200);
        FAIL() << "the run went on";
    } catch (const Stopped& stopped) {
        EXPECT_EQ(stopped.line, 0);
        EXPECT_NE(stopped.message.find("did not end"), std::string::npos);
    }
    EXPECT_EQ(desktop.log.front(), "0 end session");
    // The last timer falls exactly on the limit, which holds only while kRunOnAfterScriptMs is a
    // multiple of the 1000 ms period and small enough for the 200 waits allowed above.
    EXPECT_EQ(desktop.log.back(), std::to_string(kRunOnAfterScriptMs) + " timer");
}

}  // namespace
}  // namespace win16::headless
