#include "host/sdl/x_keys.h"

#include "host/sdl/text_1252.h"
#include "win16/messages.h"
#include "win16/us_keyboard.h"

// After our own headers: Xlib's macros (None, Bool, ...) would clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace win16::sdl {

namespace {

WORD vk(WPARAM v) { return static_cast<WORD>(v); }

// Keys whose symbol says which key they are, whatever the layout.
WORD vk_of_symbol(KeySym sym) {
    if (sym >= XK_F1 && sym <= XK_F12) return vk(VK_F1 + (sym - XK_F1));
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return vk(VK_NUMPAD0 + (sym - XK_KP_0));
    switch (sym) {
        case XK_BackSpace: return vk(VK_BACK);
        case XK_Tab:
        case XK_ISO_Left_Tab: return vk(VK_TAB);
        case XK_Return:
        case XK_KP_Enter: return vk(VK_RETURN);
        case XK_Escape: return vk(VK_ESCAPE);
        case XK_space:
        case XK_KP_Space: return vk(VK_SPACE);
        case XK_Shift_L:
        case XK_Shift_R: return vk(VK_SHIFT);
        case XK_Control_L:
        case XK_Control_R: return vk(VK_CONTROL);
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return vk(VK_MENU);
        case XK_Pause: return vk(VK_PAUSE);
        case XK_Caps_Lock: return vk(VK_CAPITAL);
        case XK_Prior:
        case XK_KP_Prior: return vk(VK_PRIOR);
        case XK_Next:
        case XK_KP_Next: return vk(VK_NEXT);
        case XK_End:
        case XK_KP_End: return vk(VK_END);
        case XK_Home:
        case XK_KP_Home: return vk(VK_HOME);
        case XK_Left:
        case XK_KP_Left: return vk(VK_LEFT);
        case XK_Up:
        case XK_KP_Up: return vk(VK_UP);
        case XK_Right:
        case XK_KP_Right: return vk(VK_RIGHT);
        case XK_Down:
        case XK_KP_Down: return vk(VK_DOWN);
        case XK_Insert:
        case XK_KP_Insert: return vk(VK_INSERT);
        case XK_Delete:
        case XK_KP_Delete: return vk(VK_DELETE);
        case XK_KP_Multiply: return vk(VK_MULTIPLY);
        case XK_KP_Add: return vk(VK_ADD);
        case XK_KP_Subtract: return vk(VK_SUBTRACT);
        case XK_KP_Decimal: return vk(VK_DECIMAL);
        case XK_KP_Divide: return vk(VK_DIVIDE);
        case XK_Num_Lock: return vk(VK_NUMLOCK);
        case XK_Scroll_Lock: return vk(VK_SCROLL);
        // Punctuation of a US keyboard: X names those keys by the character they type without Shift.
        default: return sym > 0 && sym < 0x80 ? keyboard::punctuation_key_of(static_cast<char>(sym)) : WORD{0};
    }
}

// Where a layout's letters and digits are not Latin ones (Greek, Cyrillic), a key is the
// letter or digit of its place on a US keyboard (the X server's evdev key codes).
WORD vk_of_place(unsigned keycode) {
    static const char rows[][11] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const unsigned first[] = {10, 24, 38, 52};
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        const std::size_t length = std::char_traits<char>::length(rows[row]);
        if (keycode >= first[row] && keycode < first[row] + length)
            return static_cast<WORD>(rows[row][keycode - first[row]]);
    }
    return 0;
}

bool is_letter(KeySym s) { return (s >= XK_a && s <= XK_z) || (s >= XK_A && s <= XK_Z); }
bool is_digit(KeySym s) { return s >= XK_0 && s <= XK_9; }

// The Windows key: a letter or digit by the layout's symbols for it (on a French keyboard
// the key that types "é" and, shifted, "2" is the 2), any other key by its symbol.
WORD vk_of(Display* display, unsigned keycode, unsigned state, KeySym effective) {
    const int group = XkbGroupForCoreState(state);
    const KeySym plain = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, 0);
    const KeySym shifted = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, 1);
    if (is_letter(plain)) return static_cast<WORD>(plain >= XK_a ? 'A' + (plain - XK_a) : 'A' + (plain - XK_A));
    if (is_digit(plain)) return static_cast<WORD>('0' + (plain - XK_0));
    if (is_digit(shifted)) return static_cast<WORD>('0' + (shifted - XK_0));
    // The keypad by what it does now: digits with Num Lock on, arrows and the like without.
    if (const WORD by_effect = vk_of_symbol(effective)) return by_effect;
    if (const WORD by_symbol = vk_of_symbol(plain)) return by_symbol;
    if (plain == XK_ISO_Level3_Shift || plain == XK_Mode_switch || plain == NoSymbol) return 0;
    return vk_of_place(keycode);
}

// The Unicode character of a key symbol: Latin-1 ones are their own code, others carry it.
char32_t unicode_of(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
    if (sym >= 0x1000100 && sym <= 0x110FFFF) return static_cast<char32_t>(sym - 0x1000000);
    if (sym == XK_EuroSign) return 0x20AC;
    return 0;
}

}  // namespace

std::optional<XKey> key_of(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) return std::nullopt;
    XKeyEvent key = event.xkey;
    XKey out;
    out.down = event.type == KeyPress;
    // What the key is without Ctrl and Alt: shifted or not, in the layout's group, with
    // AltGr's level.
    KeySym effective = NoSymbol;
    unsigned used = 0;
    XkbLookupKeySym(key.display, static_cast<KeyCode>(key.keycode), key.state & ~(ControlMask | Mod1Mask), &used,
                    &effective);
    out.vk = vk_of(key.display, key.keycode, key.state, effective);

    // The event tells the modifiers held before it; a modifier key itself changes them.
    out.alt = (key.state & Mod1Mask) != 0;
    out.shift = (key.state & ShiftMask) != 0;
    out.control = (key.state & ControlMask) != 0;
    if (out.vk == VK_MENU) out.alt = out.down;
    if (out.vk == VK_SHIFT) out.shift = out.down;
    if (out.vk == VK_CONTROL) out.control = out.down;
    if (!out.down) return out;

    switch (out.vk) {
        case VK_RETURN: out.typed = '\r'; return out;
        case VK_ESCAPE: out.typed = '\x1B'; return out;
        case VK_BACK: out.typed = '\x08'; return out;
        case VK_TAB: out.typed = '\t'; return out;
        default: break;
    }
    if (out.control && !out.alt) {
        // Ctrl with a letter types its control character, with anything else nothing.
        out.typed = out.vk >= 'A' && out.vk <= 'Z' ? static_cast<char>(out.vk - 'A' + 1) : '\0';
    } else if (out.alt && !out.control) {
        out.typed = windows_1252_of(unicode_of(effective)).value_or('\0');
    } else if (out.alt) {
        out.typed = '\0';
    }
    return out;
}

}  // namespace win16::sdl
