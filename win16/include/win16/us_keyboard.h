// The punctuation keys of a US keyboard: the key codes the Windows 3.1 keyboard driver gave
// them, and what each types without and with Shift. Both hosts read their keys through it.
#pragma once

#include <array>

#include "win16/types.h"

namespace win16::keyboard {

struct PunctuationKey {
    WORD vk = 0;
    char plain = 0;
    char shifted = 0;
};

inline constexpr std::array<PunctuationKey, 11> kUsPunctuation{{
    {0xBA, ';', ':'},
    {0xBB, '=', '+'},
    {0xBC, ',', '<'},
    {0xBD, '-', '_'},
    {0xBE, '.', '>'},
    {0xBF, '/', '?'},
    {0xC0, '`', '~'},
    {0xDB, '[', '{'},
    {0xDC, '\\', '|'},
    {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
}};

// The punctuation key that types `c` without Shift, 0 when none does.
constexpr WORD punctuation_key_of(char c) {
    for (const PunctuationKey& key : kUsPunctuation) {
        if (key.plain == c) return key.vk;
    }
    return 0;
}

}  // namespace win16::keyboard
