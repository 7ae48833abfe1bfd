/*
 * Works out the new LOAD line purely in the caller's buffer, without reading or writing the
 * profile. edit_load_line measures both texts, checks the buffer once, then either cuts the path
 * out or puts it in front. The flag changes only after the new text is complete.
 */
#include "settings/load_line.h"

namespace {

DWORD text_length(LPCSTR text) {
    DWORD length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Copies `count` characters of `from`, upper-cased, to `to`; returns the end of the copy.
LPSTR copy_upper(LPSTR to, LPCSTR from, DWORD count) {
    for (DWORD i = 0; i < count; ++i) *to++ = ascii_upper(from[i]);
    return to;
}

// Where the path first occurs in the upper-cased line, or -1. An empty path is never found.
long find_path(LPCSTR line, DWORD line_length, LPCSTR path, DWORD path_length) {
    if (path_length == 0 || path_length > line_length) return -1;
    for (DWORD at = 0; at + path_length <= line_length; ++at) {
        DWORD matched = 0;
        while (matched < path_length && ascii_upper(line[at + matched]) == path[matched]) ++matched;
        if (matched == path_length) return static_cast<long>(at);
    }
    return -1;
}

}  // namespace

BOOL edit_load_line(LPCSTR line, LPCSTR module_path, std::int16_t* autoload, LPSTR new_line, DWORD new_line_size) {
    const DWORD line_length = text_length(line);
    const DWORD path_length = text_length(module_path);
    // One check covers both branches: removal writes at most line_length + 1 bytes, adding at most
    // LOAD_LINE_CHARS + 1.
    if (new_line_size < line_length + 1 || new_line_size < LOAD_LINE_CHARS + 1) return FALSE;

    if (*autoload) {
        const long at = find_path(line, line_length, module_path, path_length);
        if (at < 0) return FALSE;
        const DWORD before = static_cast<DWORD>(at);
        LPSTR end = copy_upper(new_line, line, before);
        // Taking C:\Q.EXE out of "A.EXE C:\Q.EXE B.EXE" copies 6 characters before it and 20 - 6 -
        // 8 = 6 after it, leaving two blanks between the entries.
        end = copy_upper(end, line + before + path_length, line_length - before - path_length);
        *end = '\0';
        *autoload = 0;
        return TRUE;
    }

    // The 1 is the separating blank: a 20-character path fits before a line of 490 (511 in all),
    // but not 491.
    if (path_length + 1 + line_length > LOAD_LINE_CHARS) return FALSE;
    LPSTR end = new_line;
    for (DWORD i = 0; i < path_length; ++i) *end++ = module_path[i];
    *end++ = ' ';
    end = copy_upper(end, line, line_length);
    *end = '\0';
    *autoload = 1;
    return TRUE;
}
