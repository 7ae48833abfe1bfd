// KERNEL: tick count, global memory, modules, tasks, files, the profile store, strings.
#pragma once

#include <cstdarg>

#include "win16/types.h"

// --- clock ---------------------------------------------------------------------------
DWORD GetTickCount();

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

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);

// --- modules and tasks ---------------------------------------------------------------
HINSTANCE LoadLibrary(LPCSTR module_name);
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name_or_ordinal);
HMODULE GetModuleHandle(LPCSTR module_name);
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
HTASK GetCurrentTask();

// --- profile store (WIN.INI) ---------------------------------------------------------
UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_text, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);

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

// --- strings and character sets ------------------------------------------------------
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrlen(LPCSTR text);
int wsprintf(LPSTR dest, LPCSTR format, ...);
int wvsprintf(LPSTR dest, LPCSTR format, va_list args);
BOOL OemToAnsi(LPCSTR oem, LPSTR ansi);
