// The characters keys make: what the host said a key typed, or a US layout otherwise.
#pragma once

#include "win16/types.h"

namespace win16::user {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
};

// A key press that types nothing, told apart from a key never pressed (0).
constexpr WORD kNoCharacter = 0x100;

// What a key press types: the character the host reported, else (unless the host's layout
// said the key types nothing) a US keyboard's, else kNoCharacter. It travels with the
// queued WM_KEYDOWN.
WORD key_character(WORD vk, char ch, bool typed_by_layout, KeyModifiers modifiers);
// The key message was taken from the queue: TranslateMessage will make this character.
void remember_key_character(WORD vk, WORD character);
// The character TranslateMessage makes for a key, 0 for none.
BYTE character_for_key(WPARAM vk);

}  // namespace win16::user
