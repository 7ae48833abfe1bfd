/*
 * Translates between key names, key chords and typed characters for a US keyboard layout. Text
 * from a script goes through parse_chord, which peels off the modifiers and leaves the last part
 * to virtual_key. Single characters take the other way in, through chord_for_char, and
 * char_of_chord leads back from a chord to its character. Both directions read the same
 * punctuation table and the same string of shifted digits, so a change to either shows up in both.
 * Nothing here keeps state between calls.
 */
#include "host/headless/keys.h"

#include <array>
#include <cctype>
#include <string>

#include "win16/messages.h"
#include "win16/us_keyboard.h"

namespace win16::headless {

namespace {

struct NamedKey {
    std::string_view name;
    WORD vk;
};

// Names must be in capitals, because virtual_key raises its input to upper case and then compares
// exactly. Letters, digits, F1 to F12 and NUMPAD0 to NUMPAD9 are worked out there by arithmetic
// and need no entry.
constexpr std::array kNamedKeys{
    NamedKey{"CANCEL", VK_CANCEL},     NamedKey{"BACK", VK_BACK},       NamedKey{"TAB", VK_TAB},
    NamedKey{"CLEAR", VK_CLEAR},       NamedKey{"RETURN", VK_RETURN},   NamedKey{"SHIFT", VK_SHIFT},
    NamedKey{"CONTROL", VK_CONTROL},   NamedKey{"MENU", VK_MENU},       NamedKey{"PAUSE", VK_PAUSE},
    NamedKey{"CAPITAL", VK_CAPITAL},   NamedKey{"ESCAPE", VK_ESCAPE},   NamedKey{"SPACE", VK_SPACE},
    NamedKey{"PRIOR", VK_PRIOR},       NamedKey{"NEXT", VK_NEXT},       NamedKey{"END", VK_END},
    NamedKey{"HOME", VK_HOME},         NamedKey{"LEFT", VK_LEFT},       NamedKey{"UP", VK_UP},
    NamedKey{"RIGHT", VK_RIGHT},       NamedKey{"DOWN", VK_DOWN},       NamedKey{"SELECT", VK_SELECT},
    NamedKey{"PRINT", VK_PRINT},       NamedKey{"EXECUTE", VK_EXECUTE}, NamedKey{"SNAPSHOT", VK_SNAPSHOT},
    NamedKey{"INSERT", VK_INSERT},     NamedKey{"DELETE", VK_DELETE},   NamedKey{"HELP", VK_HELP},
    NamedKey{"MULTIPLY", VK_MULTIPLY}, NamedKey{"ADD", VK_ADD},         NamedKey{"SEPARATOR", VK_SEPARATOR},
    NamedKey{"SUBTRACT", VK_SUBTRACT}, NamedKey{"DECIMAL", VK_DECIMAL}, NamedKey{"DIVIDE", VK_DIVIDE},
    NamedKey{"NUMLOCK", VK_NUMLOCK},   NamedKey{"SCROLL", VK_SCROLL},
};

// Characters typed with Shift on the digit keys of a US keyboard, ')' on 0 to '(' on 9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The cast to unsigned char matters: toupper is undefined for negative values other than
        // EOF, which a byte from 0x80 up would be where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

std::optional<WORD> virtual_key(std::string_view name) {
    const std::string key = upper(name);
    // Virtual key codes of letters and digits equal their ASCII codes, so "a" becomes 'A', 0x41. A
    // lone "F" is answered here as the letter and never reaches the function keys.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
        return static_cast<WORD>(key[0]);
    }
    if (key.size() >= 2 && key[0] == 'F') {
        const std::string digits = key.substr(1);
        // The limit of two digits keeps stoi from overflowing, and the digit check keeps it from
        // throwing. A leading zero is refused, so "F05" is no key, while "F10" gives VK_F1 + 9.
        if (digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) {
                return static_cast<WORD>(VK_F1 + n - 1);
            }
        }
    }
    if (key.starts_with("NUMPAD") && key.size() == 7 && key[6] >= '0' && key[6] <= '9') {
        return static_cast<WORD>(VK_NUMPAD0 + (key[6] - '0'));
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == key) {
            return named.vk;
        }
    }
    return std::nullopt;
}

std::optional<KeyChord> parse_chord(std::string_view text) {
    KeyChord chord;
    // Each round takes one modifier off the front. "ALT+SHIFT+TAB" sets alt, then shift, and
    // leaves "TAB" for virtual_key. Modifiers may come in any order and may repeat; an empty one,
    // as in "+F4", is refused.
    for (;;) {
        const auto plus = text.find('+');
        // A lone "+" or a trailing "+" has no key after it.
        if (plus == std::string_view::npos || plus + 1 == text.size()) {
            break;
        }
        const std::string modifier = upper(text.substr(0, plus));
        if (modifier == "ALT") {
            chord.alt = true;
        } else if (modifier == "SHIFT") {
            chord.shift = true;
        } else if (modifier == "CTRL") {
            chord.control = true;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    const auto vk = virtual_key(text);
    if (!vk) {
        return std::nullopt;
    }
    chord.vk = *vk;
    return chord;
}

std::optional<KeyChord> chord_for_char(char ch) {
    if (ch >= 'a' && ch <= 'z') {
        return KeyChord{static_cast<WORD>(ch - 'a' + 'A')};
    }
    if (ch >= 'A' && ch <= 'Z') {
        // The fields are filled in order vk, alt, shift, so the third value is Shift.
        return KeyChord{static_cast<WORD>(ch), false, true};
    }
    if (ch >= '0' && ch <= '9') {
        return KeyChord{static_cast<WORD>(ch)};
    }
    if (ch == ' ') {
        return KeyChord{VK_SPACE};
    }
    for (const keyboard::PunctuationKey& key : keyboard::kUsPunctuation) {
        if (key.plain == ch) {
            return KeyChord{key.vk};
        }
        if (key.shifted == ch) {
            return KeyChord{key.vk, false, true};
        }
    }
    // The position in the string is the digit itself: '#' stands at index 3 and gives Shift with
    // the key '3'.
    if (const auto digit = kShiftedDigits.find(ch); digit != std::string_view::npos) {
        return KeyChord{static_cast<WORD>('0' + digit), false, true};
    }
    return std::nullopt;
}

// Alt has no influence on the result; the caller has to tell a WM_CHAR from a WM_SYSCHAR.
char char_of_chord(const KeyChord& chord) {
    const WORD vk = chord.vk;
    if (vk >= 'A' && vk <= 'Z') {
        if (chord.control) {
            return static_cast<char>(vk - 'A' + 1);  // Ctrl+A is 0x01, as on any keyboard
        }
        return static_cast<char>(chord.shift ? vk : vk - 'A' + 'a');
    }
    // With Control held only letters give a character, so this test must stay ahead of the switch:
    // CTRL+RETURN yields 0, not '\r'.
    if (chord.control) {
        return 0;
    }
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 0x1B;
        case VK_BACK: return 0x08;
        default: break;
    }
    for (const keyboard::PunctuationKey& key : keyboard::kUsPunctuation) {
        if (key.vk == vk) {
            return chord.shift ? key.shifted : key.plain;
        }
    }
    if (vk >= '0' && vk <= '9') {
        return chord.shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
    }
    return 0;
}

}  // namespace win16::headless
