#include "settings/autoload.h"

#include "settings/load_line.h"
#include "settings/settings_ids.h"
#include "shell/app_state.h"

namespace {

// The line can be far longer than Windows' 512 bytes; a line that does not fit even the
// largest buffer is not edited at all rather than written back cut.
constexpr DWORD FIRST_LINE_BUFFER = LOAD_LINE_CHARS + 1;
constexpr DWORD LARGEST_LINE_BUFFER = DWORD{16} << 20;

// The whole LOAD line in a locked block of at least FIRST_LINE_BUFFER bytes, or 0.
HGLOBAL read_load_line(LPSTR* line) {
    for (DWORD size = FIRST_LINE_BUFFER; size <= LARGEST_LINE_BUFFER; size *= 2) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!block) return 0;
        *line = static_cast<LPSTR>(GlobalLock(block));
        if (!*line) {
            GlobalFree(block);
            return 0;
        }
        const int read = GetProfileString("WINDOWS", "LOAD", "", *line, static_cast<int>(size));
        // A buffer filled to its last byte may have cut the line: try a larger one.
        if (static_cast<DWORD>(read) < size - 1) return block;
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return 0;
}

void free_block(HGLOBAL block) {
    GlobalUnlock(block);
    GlobalFree(block);
}

// Edits and writes the line. FALSE when nothing was written.
BOOL edit_and_write(LPCSTR module_path) {
    LPSTR line = nullptr;
    HGLOBAL line_block = read_load_line(&line);
    if (!line_block) return FALSE;
    // Taking the path off never lengthens the line; putting it on never exceeds 511.
    const DWORD new_size = static_cast<DWORD>(lstrlen(line)) + FIRST_LINE_BUFFER;
    HGLOBAL new_block = GlobalAlloc(GMEM_MOVEABLE, new_size);
    LPSTR new_line = new_block ? static_cast<LPSTR>(GlobalLock(new_block)) : nullptr;
    std::int16_t autoload = app.autoload;
    BOOL written = FALSE;
    if (new_line && edit_load_line(line, module_path, &autoload, new_line, new_size)) {
        WriteProfileString("WINDOWS", "LOAD", new_line);
        app.autoload = autoload;
        written = TRUE;
    }
    if (new_line) GlobalUnlock(new_block);
    if (new_block) GlobalFree(new_block);
    free_block(line_block);
    return written;
}

}  // namespace

void autoload_command(HWND dialog) {
    char module_path[TEXT_SIZE];
    GetModuleFileName(GetModuleHandle("QUILN"), module_path, TEXT_SIZE);
    const std::int16_t before = app.autoload;
    if (edit_and_write(module_path)) {
        CheckDlgButton(dialog, ID_AUTOLOAD, app.autoload ? 1 : 0);
    } else if (!before) {
        // Not put on the line: the box shows again that the program is not on it.
        CheckDlgButton(dialog, ID_AUTOLOAD, 0);
    }
    // A path not found on the line leaves the mark the click gave the box.
    char text[8];
    wsprintf(text, "%d", static_cast<int>(app.autoload));
    WriteProfileString("Vistamere", "AUTOLOAD", text);
}
