// Key names of the headless script and what a US keyboard types with them.
#pragma once

#include <optional>
#include <string_view>

#include "win16/types.h"

namespace win16::headless {

// A key with the modifiers held while it is pressed (ALT+F4, SHIFT+TAB, CTRL+A).
struct KeyChord {
    WORD vk = 0;
    bool alt = false;
    bool shift = false;
    bool control = false;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// The virtual key of a name without its VK_ prefix ("F1", "RETURN", "A", "7"), any case.
std::optional<WORD> virtual_key(std::string_view name);

// "ALT+SHIFT+TAB" and the like; nullopt when a part is not a key or a modifier.
std::optional<KeyChord> parse_chord(std::string_view text);

// The key (with Shift when needed) that types this character; nullopt when none does.
std::optional<KeyChord> chord_for_char(char ch);

// The character a chord produces (what WM_CHAR or WM_SYSCHAR carries), 0 for none.
char char_of_chord(const KeyChord& chord);

}  // namespace win16::headless
