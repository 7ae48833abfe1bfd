#include "blanking/photo_catalogue.h"

#include "blanking/photo_names.h"
#include "shell/app_state.h"

namespace {

LRESULT send_to_list(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialog, PHOTO_LIST_ID, message, wParam, lParam);
}

// Lets DlgDirList fill the list box (sorted, as the list box has LBS_SORT) with what
// PHOTO_FILE_TYPE takes. A pattern that does not fit its buffer would list some other
// pattern, so it lists nothing.
BOOL list_photo_files(HWND dialog) {
    char pattern[TEXT_SIZE];
    if (lstrlen(app.program_dir) + lstrlen(PHOTO_PATTERN) >= TEXT_SIZE) return FALSE;
    wsprintfn(pattern, TEXT_SIZE, "%s%s", app.program_dir, PHOTO_PATTERN);
    return DlgDirList(dialog, pattern, PHOTO_LIST_ID, 0, PHOTO_FILE_TYPE) ? TRUE : FALSE;
}

// Copies the listed names into the slots, gapless, as catalogue_take says: a name no slot
// can hold is left out, and at most MAX_PHOTOS names are stored.
std::int16_t store_listed_names(HWND dialog) {
    const LRESULT listed = send_to_list(dialog, LB_GETCOUNT, 0, 0);
    std::int16_t stored = 0;
    char text[TEXT_SIZE];
    for (LRESULT item = 0; item < listed; ++item) {
        const WPARAM index = static_cast<WPARAM>(item);
        const LRESULT length = send_to_list(dialog, LB_GETTEXTLEN, index, 0);
        const int take = catalogue_take(stored, length < 0 || length > TEXT_SIZE ? -1 : static_cast<int>(length));
        if (take == PHOTO_CATALOGUE_FULL) break;
        if (take == PHOTO_NAME_UNFIT) continue;
        if (send_to_list(dialog, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text)) != length) continue;
        lstrcpyn(app.photo_names[stored], text, PHOTO_NAME_SIZE);
        ++stored;
    }
    return stored;
}

void show_display_names(HWND dialog) {
    send_to_list(dialog, LB_RESETCONTENT, 0, 0);
    for (int slot = 0; slot < app.photo_count; ++slot) {
        char display_name[DISPLAY_NAME_SIZE];
        photo_display_name(slot, display_name);
        const LRESULT item = send_to_list(dialog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(display_name));
        if (item >= 0) send_to_list(dialog, LB_SETITEMDATA, static_cast<WPARAM>(item), slot);
    }
}

void select_photo_index(HWND dialog) {
    const LRESULT items = send_to_list(dialog, LB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < items; ++item) {
        const WPARAM index = static_cast<WPARAM>(item);
        if (send_to_list(dialog, LB_GETITEMDATA, index, 0) == app.photo_index) {
            send_to_list(dialog, LB_SETCURSEL, index, 0);
            return;
        }
    }
}

}  // namespace

void fill_photo_catalogue(HWND dialog) {
    for (auto& slot : app.photo_names) {
        for (char& byte : slot) byte = '\0';
    }
    app.photo_count = list_photo_files(dialog) ? store_listed_names(dialog) : 0;
    show_display_names(dialog);
    select_photo_index(dialog);
}
