// The input events a script's input command makes, as a keyboard and a mouse would make them.
#pragma once

#include <vector>

#include "host/headless/keys.h"
#include "win16/host.h"

namespace win16::headless {

enum class KeyAction { Press, Down, Up };  // Press: down, then up

// The modifiers go down before the key and up after it; the key-down of a key that types
// a character carries it (in `ch`).
std::vector<host::InputEvent> key_events(const KeyChord& chord, KeyAction action);

// Each character as the keys that type it (with Shift where a US keyboard needs it).
std::vector<host::InputEvent> typing_events(std::string_view text);

enum class ButtonAction { Click, Down, Up };

// A real button acts where the pointer is: the pointer moves to `at` first when it rests
// elsewhere.
std::vector<host::InputEvent> button_events(POINT pointer, POINT at, host::MouseButton button, ButtonAction action);

host::InputEvent move_event(POINT to);

}  // namespace win16::headless
