/*
 * Builds list texts and file paths from catalogue entries. Both functions check the index
 * themselves, so the -1 picked from an empty catalogue reads no slot.
 */
#include "blanking/photo_names.h"

namespace {

LPCSTR stored_name(int index) {
    if (index < 0 || index >= app.photo_count || index >= MAX_PHOTOS) return "";
    return app.photo_names[index];
}

}  // namespace

void photo_display_name(int slot, char (&out)[DISPLAY_NAME_SIZE]) {
    photo_display_text(slot >= 0 && slot < MAX_PHOTOS ? app.photo_names[slot] : "", out);
}

void photo_path(int index, char (&path)[TEXT_SIZE]) {
    LPCSTR name = stored_name(index);
    // Equality is refused too, since the terminating zero needs a place.
    if (lstrlen(app.program_dir) + lstrlen(name) >= TEXT_SIZE) {
        path[0] = '\0';
        return;
    }
    wsprintfn(path, TEXT_SIZE, "%s%s", app.program_dir, name);
}
