#include "host/headless/script_runner.h"

#include "host/headless/input_events.h"

namespace win16::headless {

ScriptRunner::ScriptRunner(std::vector<Command> commands, ScriptClock& clock, SessionDesktop& desktop)
    : commands_(std::move(commands)), clock_(clock), desktop_(desktop) {}

void ScriptRunner::wait(std::optional<DWORD> deadline) {
    for (;;) {
        // A timer already due, or another program's request, goes first; nothing of the
        // script runs while one is waiting.
        if ((deadline && tick_reached(clock_.now(), *deadline)) || desktop_.requests_waiting()) {
            return;
        }
        // One input event at a time, so that the program reads each before the next exists.
        if (!pending_input_.empty()) {
            desktop_.inject(pending_input_.front());
            pending_input_.pop_front();
            return;
        }
        if (wait_end_) {
            if (deadline && tick_reached(*wait_end_, *deadline)) {
                // The timer falls due within the wait (or as it ends): deliver it first.
                if (clock_.reach(*deadline, ScriptClock::Interrupt::ByRequests) && *deadline == *wait_end_) {
                    wait_end_.reset();
                }
                return;
            }
            if (!clock_.reach(*wait_end_, ScriptClock::Interrupt::ByRequests)) {
                return;  // the wait goes on once the request is served
            }
            wait_end_.reset();
            continue;
        }
        if (next_ < commands_.size()) {
            const Command& command = commands_[next_++];
            if (start(command)) {
                return;
            }
            continue;
        }
        if (!session_ended_) {
            session_ended_ = true;
            session_end_tick_ = clock_.now();
            desktop_.end_session();
            return;
        }
        // The script is over: the program may finish its own business, but not forever.
        if (!deadline) {
            desktop_.stop(0, "the script has ended and the program waits for input that will never come");
        }
        if (!tick_reached(session_end_tick_ + kRunOnAfterScriptMs, *deadline)) {
            desktop_.stop(0, "the program did not end within " + std::to_string(kRunOnAfterScriptMs / 1000) +
                                 " s after the script ended");
        }
        clock_.reach(*deadline, ScriptClock::Interrupt::ByRequests);
        return;
    }
}

bool ScriptRunner::start(const Command& command) {
    switch (command.kind) {
        case CommandKind::Wait:
            if (command.ms > 0) {
                wait_end_ = clock_.now() + command.ms;
            }
            return false;
        case CommandKind::AtDecode: armed_decode_.push_back(*command.then); return false;
        case CommandKind::AtTransition:
            armed_transition_.push_back({desktop_.transitions_begun() + command.nth, *command.then});
            return false;
        case CommandKind::Close:
        case CommandKind::EndSession: desktop_.run(command); return true;  // a message is on its way to the program
        default: break;
    }
    if (is_input(command.kind)) {
        const auto events = input_of(command);
        pending_input_.insert(pending_input_.end(), events.begin(), events.end());
        return false;  // the loop injects the first event at once
    }
    desktop_.run(command);
    return false;
}

std::vector<host::InputEvent> ScriptRunner::input_of(const Command& command) {
    switch (command.kind) {
        case CommandKind::Key: return key_events(command.key, KeyAction::Press);
        case CommandKind::KeyDown: return key_events(command.key, KeyAction::Down);
        case CommandKind::KeyUp: return key_events(command.key, KeyAction::Up);
        case CommandKind::Type: return typing_events(command.text);
        case CommandKind::Move: return {move_event(command.pt)};
        case CommandKind::Click:
            return button_events(desktop_.pointer(), command.pt, command.button, ButtonAction::Click);
        case CommandKind::Down:
            return button_events(desktop_.pointer(), command.pt, command.button, ButtonAction::Down);
        case CommandKind::Up: return button_events(desktop_.pointer(), command.pt, command.button, ButtonAction::Up);
        case CommandKind::ClickControl:
        case CommandKind::Spin: {
            const auto rect = desktop_.control_rect(command.control_id);
            if (!rect) {
                desktop_.stop(command.line,
                              "no control with id " + std::to_string(command.control_id) + " in the active window");
            }
            const int x = (rect->left + rect->right) / 2;
            const int height = rect->bottom - rect->top;
            int y = (rect->top + rect->bottom) / 2;
            if (command.kind == CommandKind::Spin) {
                y = command.spin == SpinDirection::Up ? rect->top + height / 4 : rect->top + (3 * height) / 4;
            }
            const POINT at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            return button_events(desktop_.pointer(), at, host::MouseButton::Left, ButtonAction::Click);
        }
        default: return {};
    }
}

void ScriptRunner::poll(host::PollPoint point) {
    // Fired in the order the script armed them; a command armed for a later transition
    // keeps its place.
    if (point == host::PollPoint::Decode) {
        while (!armed_decode_.empty()) {
            const Command command = armed_decode_.front();
            armed_decode_.pop_front();
            fire(command);
        }
        return;
    }
    const std::uint32_t begun = desktop_.transitions_begun();
    for (auto it = armed_transition_.begin(); it != armed_transition_.end();) {
        // Counts wrap like ticks: due once no more than half the range lies ahead.
        if (static_cast<std::int32_t>(begun - it->due) >= 0) {
            const Command command = it->command;
            it = armed_transition_.erase(it);
            fire(command);
        } else {
            ++it;
        }
    }
}

void ScriptRunner::fire(const Command& command) {
    if (is_input(command.kind)) {
        // The program is busy, not waiting: the whole input lands in its queue at once.
        for (const host::InputEvent& event : input_of(command)) {
            desktop_.inject(event);
        }
    } else {
        desktop_.run(command);
    }
}

void ScriptRunner::sleep(DWORD ms) {
    // A module's pause runs its full length; requests wait for the next GetMessage.
    clock_.reach(clock_.now() + ms, ScriptClock::Interrupt::Never);
}

}  // namespace win16::headless
