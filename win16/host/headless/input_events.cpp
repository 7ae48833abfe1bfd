/*
 * Expands a key chord, a text or a mouse action into the sequence of input events that real
 * devices would produce. Typing is built from key chords, and each chord from modifier events
 * around the key's own. The functions keep no state between calls, so the caller supplies the
 * pointer's position.
 */
#include "host/headless/input_events.h"

#include <iterator>

#include "win16/messages.h"

namespace win16::headless {

namespace {

host::InputEvent key_event(host::InputKind kind, WORD vk, const KeyChord& held) {
    host::InputEvent event;
    event.kind = kind;
    event.vk = vk;
    event.alt = held.alt;
    event.shift = held.shift;
    event.control = held.control;
    return event;
}

// Ties a flag of KeyChord to its virtual key, so that pressing and releasing can share one table.
struct Modifier {
    bool KeyChord::*held;
    WORD vk;
};
// Pressed in this order and released in the reverse one.
constexpr Modifier kModifiers[] = {
    {&KeyChord::control, VK_CONTROL}, {&KeyChord::shift, VK_SHIFT}, {&KeyChord::alt, VK_MENU}};

// Each event carries the modifiers down so far, its own included: for Ctrl+Shift, Control goes
// down with control set, then Shift with both set.
void press_modifiers(const KeyChord& chord, std::vector<host::InputEvent>& events) {
    KeyChord held;
    for (const Modifier& modifier : kModifiers) {
        if (chord.*modifier.held) {
            held.*modifier.held = true;
            events.push_back(key_event(host::InputKind::KeyDown, modifier.vk, held));
        }
    }
}

void release_modifiers(const KeyChord& chord, std::vector<host::InputEvent>& events) {
    KeyChord held = chord;
    for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it) {
        if (chord.*it->held) {
            // Releasing Alt still reads as a system key, as Windows reports it.
            events.push_back(key_event(host::InputKind::KeyUp, it->vk, held));
            // Cleared only after the event is made, so a key-up still shows its own modifier as
            // held.
            held.*it->held = false;
        }
    }
}

}  // namespace

// Ctrl+S as a Press gives Control down, S down, S up, Control up. Down yields the first half and
// Up the second, so a script needs both to leave no key held.
std::vector<host::InputEvent> key_events(const KeyChord& chord, KeyAction action) {
    std::vector<host::InputEvent> events;
    if (action != KeyAction::Up) {
        press_modifiers(chord, events);
        // The key-down says what it types; TranslateMessage makes the WM_CHAR from it, as
        // the keyboard driver's tables did for Windows.
        host::InputEvent down = key_event(host::InputKind::KeyDown, chord.vk, chord);
        down.ch = char_of_chord(chord);
        events.push_back(down);
    }
    if (action != KeyAction::Down) {
        events.push_back(key_event(host::InputKind::KeyUp, chord.vk, chord));
        release_modifiers(chord, events);
    }
    return events;
}

std::vector<host::InputEvent> typing_events(std::string_view text) {
    std::vector<host::InputEvent> events;
    for (const char ch : text) {
        const auto chord = chord_for_char(ch);
        if (!chord) {
            continue;  // the parser lets no such character through
        }
        // Every character is a complete press, so Shift is released and pressed again between two
        // capitals.
        const auto keys = key_events(*chord, KeyAction::Press);
        events.insert(events.end(), keys.begin(), keys.end());
    }
    return events;
}

host::InputEvent move_event(POINT to) {
    host::InputEvent event;
    event.kind = host::InputKind::MouseMove;
    event.pt = to;
    return event;
}

// A click away from the pointer gives three events: move, down, up. With the pointer already at
// the spot the move is left out.
std::vector<host::InputEvent> button_events(POINT pointer, POINT at, host::MouseButton button, ButtonAction action) {
    std::vector<host::InputEvent> events;
    if (pointer.x != at.x || pointer.y != at.y) {
        events.push_back(move_event(at));
    }
    host::InputEvent event;
    event.pt = at;
    event.button = button;
    if (action != ButtonAction::Up) {
        event.kind = host::InputKind::ButtonDown;
        events.push_back(event);
    }
    if (action != ButtonAction::Down) {
        event.kind = host::InputKind::ButtonUp;
        events.push_back(event);
    }
    return events;
}

}  // namespace win16::headless
