/*
 * Decides which control of a dialog the keyboard reaches next, and puts the focus there. The
 * searches each take a fresh list of the dialog's children and walk it by index, so no position is
 * remembered between keys and list order is the order of travel. Callers look up a control first
 * and then pass it to the functions that focus or click it, checking for a zero handle where
 * nothing may be found.
 */
#include "user/dialogs/dialog_navigation.h"

#include <cctype>
#include <vector>

#include "user/controls/control_common.h"
#include "win16/inspect.h"

namespace win16::dialogs {

namespace {

std::vector<inspect::WindowInfo> controls_of(HWND dialog) { return inspect::children(dialog); }

// A control's own WS_VISIBLE counts, not its dialog's: the focus is placed on the first tab
// stop while the dialog is still being made, before it is shown, as Windows does.
bool can_take_focus(const inspect::WindowInfo& w) { return (w.style & WS_VISIBLE) != 0 && w.enabled; }

std::size_t index_of(const std::vector<inspect::WindowInfo>& list, HWND hwnd) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].hwnd == hwnd) return i;
    }
    return list.size();
}

// Controls that may have a mnemonic: those whose text is a label for a user.
bool is_text_control(const inspect::WindowInfo& w) { return w.class_name == "button" || w.class_name == "static"; }

}  // namespace

HWND first_tab_item(HWND dialog) {
    for (const auto& w : controls_of(dialog)) {
        if ((w.style & WS_TABSTOP) && can_take_focus(w)) return w.hwnd;
    }
    return HWND();
}

HWND next_tab_item(HWND dialog, HWND from, bool previous) {
    const auto list = controls_of(dialog);
    const std::size_t n = list.size();
    if (n == 0) return HWND();
    std::size_t at = index_of(list, from);
    // A starting point outside the list is set so that the first step lands on an end: with 5
    // controls, forward starts at 4 and reaches (4 + 1) % 5 = 0, backward starts at 0 and reaches
    // (0 + 5 - 1) % 5 = 4.
    if (at == n) at = previous ? 0 : n - 1;
    // Running up to n brings the search back to the start, so a lone tab stop is its own
    // successor.
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = previous ? (at + n - step) % n : (at + step) % n;
        if ((list[i].style & WS_TABSTOP) && can_take_focus(list[i])) return list[i].hwnd;
    }
    return HWND();
}

HWND next_group_item(HWND dialog, HWND from, bool previous) {
    const auto list = controls_of(dialog);
    const std::size_t at = index_of(list, from);
    if (at == list.size()) return HWND();
    std::size_t first = at;
    while (first > 0 && !(list[first].style & WS_GROUP)) --first;
    // Starts one past the current control, whose own WS_GROUP opens the group and must not end it.
    // For a group at 2 to 5, last is 6 and n is 4; forward from 5 gives 2 + (3 + 1) % 4 = 2.
    std::size_t last = at + 1;
    while (last < list.size() && !(list[last].style & WS_GROUP)) ++last;
    const std::size_t n = last - first;
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t offset = at - first;
        const std::size_t i = first + (previous ? (offset + n - step) % n : (offset + step) % n);
        if (can_take_focus(list[i])) return list[i].hwnd;
    }
    return from;
}

void set_dialog_focus(HWND, HWND control) {
    if (!control) return;
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

HWND mnemonic_control(HWND dialog, char ch) {
    const int wanted = std::toupper(static_cast<unsigned char>(ch));
    for (const auto& w : controls_of(dialog)) {
        if (!is_text_control(w) || !w.visible) continue;
        const std::string& text = w.title;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            // A doubled ampersand is literal text, so both are skipped: "Save && E&xit" answers to
            // X. The first real marker settles the matter for this control.
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            if (std::toupper(static_cast<unsigned char>(text[i + 1])) == wanted) return w.hwnd;
            break;
        }
    }
    return HWND();
}

void activate_mnemonic(HWND dialog, HWND control) {
    const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
        // A label or group box hands the focus on to the control that follows it.
        HWND next = next_tab_item(dialog, control, false);
        set_dialog_focus(dialog, next);
        return;
    }
    // A disabled control gets neither focus nor click, yet mnemonic() in dialog_keys.cpp still
    // reports the key as used.
    if (!IsWindowEnabled(control)) return;
    set_dialog_focus(dialog, control);
    SendMessage(control, controls::kClickMessage, 0, 0);
}

}  // namespace win16::dialogs
