// The headless script the headless host plays: one command a line, '#' comments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/keys.h"
#include "win16/host.h"
#include "win16/runtime.h"
#include "win16/types.h"

namespace win16::headless {

enum class CommandKind {
    Wait,          // wait MS
    AtDecode,      // at decode CMD
    AtTransition,  // at transition [N] CMD
    Key,           // key NAME: press and release
    KeyDown,       // key down NAME
    KeyUp,         // key up NAME
    Type,          // type TEXT
    Move,          // move X Y
    Click,         // click X Y [button]
    Down,          // down X Y [button]
    Up,            // up X Y [button]
    ClickControl,  // click-control ID
    Spin,          // spin ID up|down
    Activity,      // activity
    DosBox,        // dosbox on|off
    Date,          // date YYYY-MM-DD
    Screenshot,    // screenshot FILE.png
    Close,         // close
    EndSession,    // endsession
    State,         // state
};

enum class SpinDirection { Up, Down };

struct Command {
    int line = 0;
    CommandKind kind = CommandKind::State;
    DWORD ms = 0;      // Wait
    KeyChord key;      // Key, KeyDown, KeyUp
    std::string text;  // Type; Screenshot's file
    POINT pt{0, 0};    // Move, Click, Down, Up
    host::MouseButton button = host::MouseButton::Left;
    int control_id = 0;  // ClickControl, Spin
    SpinDirection spin = SpinDirection::Up;
    bool on = false;                      // DosBox
    LocalTime date{};                     // Date
    std::shared_ptr<const Command> then;  // AtDecode, AtTransition
    std::uint32_t nth = 1;                // AtTransition: the Nth transition from now
};

bool is_input(CommandKind kind);

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;  // every bad line, in order; empty when the script is good
};

[[nodiscard]] ParsedScript parse_script(std::string_view text);

}  // namespace win16::headless
