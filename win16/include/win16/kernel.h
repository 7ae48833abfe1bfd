// KERNEL: tick count, global memory, modules, tasks, files, the profile store, strings.
#pragma once

#include <cstdarg>

#include "win16/types.h"

// --- clock ---------------------------------------------------------------------------
DWORD GetTickCount();

// --- calendar ------------------------------------------------------------------------
// The local date and time from the platform's calendar (the one the headless host can fix
// to a date). The calendar keeps no milliseconds; wDayOfWeek is 0 for Sunday.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;  // 1 for January
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

// --- global memory -------------------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// GlobalAlloc returns 0 for a size of 0 or one the host cannot allocate. GlobalSize gives
// the size asked for. GlobalFree returns 0 on success and the handle itself when it
// refuses: for a bad handle and, as Windows 3.1 did, for a block that is still locked.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
// Non-zero while the block stays locked; 0 once its lock count reached 0 (or a bad handle).
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);
// The block that holds `pointer` anywhere from its first byte to its last, or 0. Win16 took
// the selector of a far pointer, which every pointer into a block shares; here the pointer
// itself. Found without walking the handles, so it may be asked for every pointer a call
// takes.
HGLOBAL GlobalHandle(const void* pointer);

// --- modules and tasks ---------------------------------------------------------------
// LoadLibrary fails with a value below HINSTANCE_ERROR (2: no such file, 11: not a valid
// module), never with 0, so its result is tested as `if (module < HINSTANCE_ERROR)`.
constexpr HINSTANCE HINSTANCE_ERROR{WORD{32}};
constexpr bool operator<(HINSTANCE a, HINSTANCE b) { return a.value < b.value; }
HINSTANCE LoadLibrary(LPCSTR module_name);
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name_or_ordinal);
HMODULE GetModuleHandle(LPCSTR module_name);
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
HTASK GetCurrentTask();

// --- procedure instances -------------------------------------------------------------
// No thunks are needed here: the instance is the procedure itself, counted until freed.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// --- profile store (WIN.INI) ---------------------------------------------------------
UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_text, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);

// --- directory listings --------------------------------------------------------------
// The file types of a DOS directory listing (DlgDirList in USER lists with them).
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// --- files ---------------------------------------------------------------------------
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_CREATE = 0x1000;

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT mode);
UINT _lwrite(HFILE file, const void* data, UINT count);
UINT _lread(HFILE file, void* data, UINT count);
HFILE _lclose(HFILE file);
// origin 0: from the start, 1: from the current position, 2: from the end.
LONG _llseek(HFILE file, LONG offset, int origin);
// Our addition, not a Windows 3.x function: renames a file, replacing a read-write file of
// the new name in one step (rename(2) on the host). The source may be read-only; a missing
// source, a read-only target, a directory on either side, or a path outside the mounts is
// refused. 0 on success, HFILE_ERROR on failure.
int _lrename(LPCSTR from, LPCSTR to);

// --- strings and character sets ------------------------------------------------------
// A null pointer is refused (NULL, nothing written) rather than followed; lstrlen(NULL) is 0.
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrlen(LPCSTR text);
// Bounded forms: `size` is the whole buffer at dest, terminator included. They copy what
// fits and always terminate when size >= 1; lstrcatn returns NULL and writes nothing when
// dest holds no terminator within size.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size);
LPSTR lstrcatn(LPSTR dest, LPCSTR src, int size);

// Formats %[-][#][0][width][.precision] with c d i u x X s, and l before d i u x X.
// Arguments as the program passes them: c d i u x X take an int and use its low 16 bits
// (the program's int was 16 bits wide); l-forms take a 32-bit DWORD or LONG (int-sized
// here, so a C++ `long` must be cast to LONG first); s takes a char pointer (NULL prints
// "(null)"). Output stops at 1024 bytes with the terminator, as in Windows. The result is
// the number of characters stored, without the terminator.
int wsprintf(LPSTR dest, LPCSTR format, ...);
int wvsprintf(LPSTR dest, LPCSTR format, va_list args);
// As wsprintf, but never writes more than `size` bytes (terminator included) at dest.
int wsprintfn(LPSTR dest, int size, LPCSTR format, ...);
int wvsprintfn(LPSTR dest, int size, LPCSTR format, va_list args);

// Code page 437 to Windows-1252 and back; characters without an equal take the closest
// one. The source and destination may be the same buffer.
BOOL OemToAnsi(LPCSTR oem, LPSTR ansi);
BOOL AnsiToOem(LPCSTR ansi, LPSTR oem);
