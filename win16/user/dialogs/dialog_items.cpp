// The small operations on a dialog's controls, by id.
#include <string>

#include "user/window.h"
#include "win16/display.h"
#include "win16/inspect.h"
#include "win16/runtime.h"
#include "win16/user.h"

LONG GetDialogBaseUnits() {
    const win16::gdi::FontMetrics font = win16::gdi::system_font_metrics();
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(font.average_width), static_cast<WORD>(font.height)));
}

// Every SendDlgItemMessage looks its control up here: straight through the dialog's own
// child list, as a list filled item by item sends thousands of them.
HWND GetDlgItem(HWND dialog, int id) {
    const win16::user::Window* d = win16::user::find(dialog);
    if (!d) return HWND();
    for (HWND child : d->children) {
        const win16::user::Window* w = win16::user::find(child);
        if (w && win16::user::is_child_style(*w) &&
            static_cast<std::int16_t>(w->menu.value) == static_cast<std::int16_t>(id)) {
            return child;
        }
    }
    return HWND();
}

int GetDlgCtrlID(HWND control) { return static_cast<std::int16_t>(GetWindowWord(control, GWW_ID)); }

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    const HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    return GetWindowText(control, buffer, size);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
    for (const auto& w : win16::inspect::children(dialog)) {
        const int id = static_cast<std::int16_t>(w.id);
        if (id < first_id || id > last_id) continue;
        SendMessage(w.hwnd, BM_SETCHECK, id == check_id ? 1 : 0, 0);
    }
}

// Fills a list box with what matches the pattern and makes the pattern's directory the
// current one. The pattern buffer gets the name part back, as Windows did.
int DlgDirList(HWND dialog, LPSTR path_spec, int list_id, int static_id, UINT file_type) {
    const std::string pattern = path_spec && *path_spec ? path_spec : "*.*";
    const auto listing = win16::list_dos_directory(pattern, file_type);
    if (!listing) return FALSE;
    win16::set_current_dos_dir(listing->directory);
    if (list_id) {
        const HWND list = GetDlgItem(dialog, list_id);
        if (!list) return FALSE;
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (const auto& entry : listing->entries) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        }
    }
    if (static_id) SetDlgItemText(dialog, static_id, listing->directory.c_str());
    // Only ever shorter than what the caller passed, so it fits the caller's buffer.
    const std::string& name = listing->file_pattern;
    if (path_spec && name.size() <= std::char_traits<char>::length(path_spec)) {
        std::copy(name.begin(), name.end(), path_spec);
        path_spec[name.size()] = '\0';
    }
    return TRUE;
}
