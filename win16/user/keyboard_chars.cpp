/*
 * Settles the character a key makes in two steps, at the press and at translation. What
 * key_character returns is stored per key by remember_key_character, and character_for_key reads
 * it back. A stored 0 means nothing was recorded, so the US layout answers without modifiers,
 * while kNoCharacter gives 0 at once.
 */
#include "user/keyboard_chars.h"

#include "user/wm_state.h"
#include "win16/messages.h"

namespace win16::user {

namespace {

BYTE layout_character(WORD vk, KeyModifiers m) {
    if (vk >= 'A' && vk <= 'Z') {
        // Control wins over shift: Ctrl+C gives 'C' - 'A' + 1 = 3, shifted or not.
        if (m.control) return static_cast<BYTE>(vk - 'A' + 1);
        return static_cast<BYTE>(m.shift ? vk : vk - 'A' + 'a');
    }
    if (m.control) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return static_cast<BYTE>(m.shift ? shifted[vk - '0'] : vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<BYTE>('0' + vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_ESCAPE: return 0x1B;
        case VK_BACK: return 0x08;
        case VK_TAB: return '\t';
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        default: return 0;
    }
}

}  // namespace

WORD key_character(WORD vk, char ch, bool typed_by_layout, KeyModifiers modifiers) {
    BYTE c = ch != 0 || typed_by_layout ? static_cast<BYTE>(ch) : layout_character(vk, modifiers);
    return c != 0 ? c : kNoCharacter;
}

void remember_key_character(WORD vk, WORD character) {
    if (vk > 0xFF) return;
    wm_state().chars_for_keys[vk] = character;
}

BYTE character_for_key(WPARAM vk) {
    if (vk > 0xFF) return 0;
    WORD c = wm_state().chars_for_keys[vk];
    if (c == kNoCharacter) return 0;
    if (c != 0) return static_cast<BYTE>(c);
    // No modifiers are passed at this point, so 'A' gives 'a'.
    return layout_character(vk, KeyModifiers{});
}

}  // namespace win16::user
