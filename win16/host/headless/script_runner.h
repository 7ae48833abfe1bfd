// Plays a headless script while the program waits: commands run only inside the host's
// wait (or, for `at` commands, at the poll points modules offer), and time moves only
// through `wait` commands and the waits modules ask for.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/script.h"
#include "win16/host.h"

namespace win16::headless {

// Where the session's time comes from.
class ScriptClock {
public:
    virtual ~ScriptClock() = default;
    virtual DWORD now() = 0;
    // Lets time run on to `tick` (a virtual clock jumps, the real one is slept through).
    // With Interrupt::ByRequests a request of another program of the session may cut the
    // sleep short: then it returns false.
    enum class Interrupt { ByRequests, Never };
    virtual bool reach(DWORD tick, Interrupt interrupt) = 0;
};

// What the script acts on: the window manager and the rest of the runtime.
class SessionDesktop {
public:
    virtual ~SessionDesktop() = default;
    // Another program of the session has sent a request the program should serve first.
    virtual bool requests_waiting() = 0;
    virtual POINT pointer() = 0;
    virtual void inject(const host::InputEvent& event) = 0;
    // Screen rectangle of the control with this id in the active top-level window.
    virtual std::optional<RECT> control_rect(int id) = 0;
    // Transitions begun so far, the one being drawn included.
    virtual std::uint32_t transitions_begun() = 0;
    // Every command that is neither input nor time: state, screenshot, activity, close, ...
    virtual void run(const Command& command) = 0;
    // The end of the Windows session, as when the user leaves Windows.
    virtual void end_session() = 0;
    // Ends the run: the script cannot go on. `line` 0 when no script line is at fault.
    [[noreturn]] virtual void stop(int line, const std::string& message) = 0;
};

// How long the program may run on after the script ended before the run is stopped.
constexpr DWORD kRunOnAfterScriptMs = 60000;

class ScriptRunner {
public:
    ScriptRunner(std::vector<Command> commands, ScriptClock& clock, SessionDesktop& desktop);

    void wait(std::optional<DWORD> deadline);
    void poll(host::PollPoint point);
    void sleep(DWORD ms);

    bool script_ended() const { return session_ended_; }

private:
    // True when the command asked for the program to run before the next command.
    bool start(const Command& command);
    std::vector<host::InputEvent> input_of(const Command& command);
    // Runs an `at` command's command: its input lands in the queue at once.
    void fire(const Command& command);

    std::vector<Command> commands_;
    ScriptClock& clock_;
    SessionDesktop& desktop_;
    std::size_t next_ = 0;
    std::optional<DWORD> wait_end_;
    std::deque<host::InputEvent> pending_input_;
    std::deque<Command> armed_decode_;
    // `at transition N` commands with the count of transitions begun at which each falls due.
    struct ArmedTransition {
        std::uint32_t due;
        Command command;
    };
    std::deque<ArmedTransition> armed_transition_;
    bool session_ended_ = false;
    DWORD session_end_tick_ = 0;
};

// Ticks wrap at 2^32: `now` has reached `target` when it lies less than half the range past it.
inline bool tick_reached(DWORD now, DWORD target) { return static_cast<std::int32_t>(now - target) >= 0; }

}  // namespace win16::headless
