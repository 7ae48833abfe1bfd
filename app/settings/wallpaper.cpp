#include "settings/wallpaper.h"

#include "blanking/photo_choice.h"
#include "blanking/photo_names.h"
#include "render/photo_decode.h"
#include "settings/bitmap_file.h"
#include "shell/app_state.h"

namespace {

const char WALLPAPER_NAME[] = "vmr.bmp";
// Beside vmr.bmp, so that the rename never leaves the directory; an 8.3 name as DOS needs.
const char TEMPORARY_NAME[] = "VMR$$$.BMP";

// The Windows directory, a backslash and `name`, in the Windows character set; FALSE when
// it does not fit the buffer (a directory longer than 135 characters).
BOOL windows_file_path(LPCSTR name, char (&path)[TEXT_SIZE]) {
    char oem[TEXT_SIZE];
    const UINT length = GetWindowsDirectory(oem, TEXT_SIZE);
    if (length == 0 || length >= TEXT_SIZE) return FALSE;
    if (static_cast<int>(length) + 1 + lstrlen(name) >= TEXT_SIZE) return FALSE;
    lstrcat(oem, "\\");
    lstrcat(oem, name);
    OemToAnsi(oem, path);
    return TRUE;
}

// Only a file written whole takes vmr.bmp's place and becomes the wallpaper.
void install_wallpaper(HGLOBAL dib) {
    char wallpaper[TEXT_SIZE];
    char temporary[TEXT_SIZE];
    if (!windows_file_path(WALLPAPER_NAME, wallpaper) || !windows_file_path(TEMPORARY_NAME, temporary)) return;
    // The decoder may hand the block back locked; write_bmp locks it itself.
    GlobalUnlock(dib);
    if (write_bmp(temporary, dib) && _lrename(temporary, wallpaper) == 0) {
        SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, wallpaper, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
        return;
    }
    OFSTRUCT scratch;
    OpenFile(temporary, &scratch, OF_DELETE);
}

}  // namespace

void wait_cursor_on(HWND hwnd) {
    HCURSOR wait = LoadCursor(NULL, IDC_WAIT);
    SetCapture(hwnd);
    app.saved_cursor = SetCursor(wait);
}

void wait_cursor_off() {
    SetCursor(app.saved_cursor);
    ReleaseCapture();
}

void wallpaper_command() {
    wait_cursor_on(app.hwnd_main);
    // The photo blanking would start with; the choice moves nothing (sequence_pos stays).
    char path[TEXT_SIZE];
    photo_path(start_photo_index(), path);
    PhotoDecode decode;
    if (expand_photo(path, FALSE, &decode)) {
        install_wallpaper(decode.dib);
        GlobalFree(decode.dib);
    }
    end_photo_decode(&decode);
    wait_cursor_off();
}
