// The start-up line: how the Autoload box edits the LOAD line of WIN.INI's [windows] section.
#pragma once

#include <windows.h>

// The longest LOAD line the program puts itself on: Windows read the line into 512 bytes.
constexpr DWORD LOAD_LINE_CHARS = 511;

// Edits `line`, the LOAD line as read, for the module path and the current autoload value.
// Every entry on the line comes out in upper case (a-z only).
// - autoload non-zero: the first occurrence of the path (compared exactly, against the
//   upper-cased line) is taken out, whatever the line's length; the blanks around it stay.
// - autoload 0: the path, a blank and the line; refused when that exceeds LOAD_LINE_CHARS,
//   so that no entry of the line is ever cut.
// TRUE with the new line in `new_line` and the new value in *autoload; FALSE when there is
// nothing to write (path not on the line, a line too long to add to, or a `new_line` of
// fewer than lstrlen(line) + 1 or LOAD_LINE_CHARS + 1 bytes), *autoload then unchanged.
BOOL edit_load_line(LPCSTR line, LPCSTR module_path, std::int16_t* autoload, LPSTR new_line, DWORD new_line_size);
