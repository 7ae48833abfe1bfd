/*
 * Runs the settings dialog directly on the shared app state: opening it copies the values into the
 * controls, and each click or spin changes app at once, so there is no later apply step.
 * SETTINGS_BOX sorts the messages, on_command handles buttons and the photo list, and on_spin
 * handles the two delays. Changes to the modes, the delays and the enabled switch also set
 * settings_dirty.
 */
#include "settings/settings_box.h"

#include "blanking/blanking.h"
#include "blanking/photo_catalogue.h"
#include "blanking/photo_choice.h"
#include "render/decode_flags.h"
#include "settings/autoload.h"
#include "settings/password_control.h"
#include "settings/settings_ids.h"
#include "settings/wallpaper.h"
#include "shell/app_state.h"

namespace {

constexpr std::int16_t MIN_DELAY = 1;
constexpr std::int16_t MAX_DELAY = 120;

// The number boxes show their value after a blank: " 10".
void show_number(HWND dialog, int box, std::int16_t value) {
    char text[TEXT_SIZE];
    wsprintfn(text, TEXT_SIZE, " %d", static_cast<int>(value));
    SetDlgItemText(dialog, box, text);
}

void enable_photo_list(HWND dialog, BOOL enable) { EnableWindow(GetDlgItem(dialog, PHOTO_LIST_ID), enable); }

void on_init_dialog(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    // GetClientRect gives 0 for left and top, so the window moves to the origin and its outer size
    // becomes what its client area measured before.
    MoveWindow(dialog, client.left, client.top, client.right, client.bottom, TRUE);
    show_number(dialog, ID_BLANKER_BOX, app.blanker_delay);
    show_number(dialog, ID_CYCLE_BOX, app.cycle_delay);
    CheckDlgButton(dialog, ID_AUTOLOAD, static_cast<UINT>(app.autoload));
    CheckDlgButton(dialog, ID_ENABLED, static_cast<UINT>(app.enabled));
    check_display_radios(dialog);
    fill_photo_catalogue(dialog);
    // The list is usable only while DISPLAY_SELECTED is the mode; on_command keeps the same rule
    // when the mode changes.
    if (app.display_mode != DISPLAY_SELECTED) enable_photo_list(dialog, FALSE);
    ShowWindow(GetDlgItem(dialog, DISPLAY_MONTH), SW_HIDE);
}

// The list's items carry their catalogue index, since the display names need not sort
// as the file names do: the photo chosen is the one shown.
void on_photo_selected(HWND dialog) {
    const LRESULT item = SendDlgItemMessage(dialog, PHOTO_LIST_ID, LB_GETCURSEL, 0, 0);
    // With nothing selected the list answers LB_ERR, which is negative, and photo_index keeps its
    // old value.
    if (item < 0) return;
    const LRESULT slot = SendDlgItemMessage(dialog, PHOTO_LIST_ID, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    if (slot < 0) return;
    app.photo_index = static_cast<std::int16_t>(slot);
}

void on_command(HWND dialog, WPARAM id, WORD notification) {
    switch (id) {
        case ID_ENABLED:
            // The value is flipped, not read from the box, so it relies on on_init_dialog having
            // set the box from the same value.
            app.enabled = app.enabled ? 0 : 1;
            app.settings_dirty = 1;
            break;
        case DISPLAY_CYCLE_FX:
        case DISPLAY_CYCLE:
        case DISPLAY_SELECTED:
        case DISPLAY_MONTH:
            // The control's id is itself the mode value, so renumbering these controls changes
            // what display_mode holds.
            app.display_mode = static_cast<std::int16_t>(id);
            enable_photo_list(dialog, id == DISPLAY_SELECTED);
            app.settings_dirty = 1;
            break;
        // OK only minimizes the main window; the settings took effect in app as they were clicked.
        case ID_OK: ShowWindow(app.hwnd_main, SW_MINIMIZE); break;
        case ID_PASSWORD: run_password_control(); break;
        case ID_AUTOLOAD: autoload_command(dialog); break;
        case ID_BLANK_NOW: start_blanking(); break;
        case PHOTO_LIST_ID:
            if (notification == LBN_SELCHANGE) on_photo_selected(dialog);
            break;
        case COLOR_MODE_COLOR:
        case COLOR_MODE_GRAY:
            app.color_mode = static_cast<std::int16_t>(id);
            app.settings_dirty = 1;
            break;
        case ID_WALLPAPER: wallpaper_command(); break;
        default:
            // IDOK and IDCANCEL (Enter and Esc), group boxes, number boxes, scroll bars.
            break;
    }
}

// Only the arrows count: one click sends its line code and then SB_ENDSCROLL.
void on_spin(HWND dialog, WPARAM code, HWND bar) {
    const int id = GetDlgCtrlID(bar);
    std::int16_t* value = nullptr;
    int box = 0;
    if (id == ID_BLANKER_SPIN) {
        value = &app.blanker_delay;
        box = ID_BLANKER_BOX;
    } else if (id == ID_CYCLE_SPIN) {
        value = &app.cycle_delay;
        box = ID_CYCLE_BOX;
    }
    if (value) {
        // The sum is made as int and then clamped: at 120 an up click gives 121 and stays at 120,
        // and at 1 a down click gives 0 and stays at 1. SB_ENDSCROLL matches neither test, so it
        // just shows the same number again.
        if (code == SB_LINEUP) *value = static_cast<std::int16_t>(*value + 1 > MAX_DELAY ? MAX_DELAY : *value + 1);
        if (code == SB_LINEDOWN) *value = static_cast<std::int16_t>(*value - 1 < MIN_DELAY ? MIN_DELAY : *value - 1);
        show_number(dialog, box, *value);
    }
    app.settings_dirty = 1;
}

}  // namespace

void check_display_radios(HWND dialog) {
    // The range test and CheckRadioButton both need DISPLAY_CYCLE_FX to be the lowest id of the
    // group and DISPLAY_MONTH the highest. An unknown mode shows the first radio, but
    // app.display_mode itself is left as it is.
    const bool display_known = app.display_mode >= DISPLAY_CYCLE_FX && app.display_mode <= DISPLAY_MONTH;
    CheckRadioButton(dialog, DISPLAY_CYCLE_FX, DISPLAY_MONTH, display_known ? app.display_mode : DISPLAY_CYCLE_FX);
    const bool color_known = app.color_mode == COLOR_MODE_COLOR || app.color_mode == COLOR_MODE_GRAY;
    CheckRadioButton(dialog, COLOR_MODE_COLOR, COLOR_MODE_GRAY, color_known ? app.color_mode : COLOR_MODE_COLOR);
}

extern "C" BOOL CALLBACK SETTINGS_BOX(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: on_init_dialog(dialog); return TRUE;
        // Messages are unpacked in the 16-bit layout: wParam is the whole control id and the high
        // word of lParam the notification code. For WM_VSCROLL that high word is the scroll bar's
        // handle instead.
        case WM_COMMAND: on_command(dialog, wParam, HIWORD(static_cast<std::uintptr_t>(lParam))); return FALSE;
        case WM_VSCROLL: on_spin(dialog, wParam, HWND(HIWORD(static_cast<std::uintptr_t>(lParam)))); return FALSE;
        // Clears the shared handle so that it does not go on naming a destroyed window.
        case WM_DESTROY: app.hwnd_settings = 0; return FALSE;
        default: return FALSE;
    }
}
