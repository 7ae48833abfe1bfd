// Win16 base types, handles and structures, at the widths the program was written for.
// 16-bit WORD/UINT/WPARAM/BOOL, 32-bit DWORD/LONG, pointer-sized LPARAM/LRESULT whose
// low 32 bits carry the Win16 packing (MAKELPARAM, LOWORD, HIWORD).
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define PASCAL
#define FAR
#define NEAR
#define EXPORT

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
// A DWORD argument that carried a far pointer in Win16 (WinHelp's data): wide enough here.
using DWORD_PTR = std::uintptr_t;
using ATOM = WORD;
using HFILE = std::int16_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

#ifndef NULL
#define NULL nullptr
#endif

namespace win16::detail {

// A 16-bit handle of one kind. Distinct kinds do not mix (an HWND is not an HDC);
// 0, NULL and nullptr are the null handle, and a handle tests true when it is set.
template <class Tag>
struct Handle {
    WORD value = 0;

    constexpr Handle() noexcept = default;
    constexpr Handle(std::nullptr_t) noexcept {}
    constexpr explicit Handle(WORD v) noexcept : value(v) {}
    constexpr explicit operator bool() const noexcept { return value != 0; }
    constexpr bool operator!() const noexcept { return value == 0; }
    friend constexpr bool operator==(Handle a, Handle b) noexcept { return a.value == b.value; }
};

struct GdiObjectTag {};

}  // namespace win16::detail

// Any GDI object: what SelectObject, DeleteObject and GetObject take.
struct HGDIOBJ : win16::detail::Handle<win16::detail::GdiObjectTag> {
    using Handle::Handle;
};

namespace win16::detail {

// A GDI object of one kind: widens to HGDIOBJ on its own, narrows back only by a cast.
template <class Tag>
struct GdiHandle : Handle<Tag> {
    using Handle<Tag>::Handle;
    constexpr explicit GdiHandle(HGDIOBJ object) noexcept : Handle<Tag>(object.value) {}
    constexpr operator HGDIOBJ() const noexcept { return HGDIOBJ(this->value); }
};

}  // namespace win16::detail

#define WIN16_HANDLE(name) \
    struct name##_tag {};  \
    using name = win16::detail::Handle<name##_tag>
#define WIN16_GDI_HANDLE(name) \
    struct name##_tag {};      \
    using name = win16::detail::GdiHandle<name##_tag>

WIN16_HANDLE(HANDLE);
WIN16_HANDLE(HWND);
WIN16_HANDLE(HDC);
WIN16_HANDLE(HMENU);
WIN16_HANDLE(HICON);
WIN16_HANDLE(HCURSOR);
WIN16_HANDLE(HINSTANCE);
WIN16_HANDLE(HTASK);
WIN16_HANDLE(HGLOBAL);
WIN16_GDI_HANDLE(HPEN);
WIN16_GDI_HANDLE(HBRUSH);
WIN16_GDI_HANDLE(HBITMAP);
WIN16_GDI_HANDLE(HPALETTE);
WIN16_GDI_HANDLE(HFONT);

#undef WIN16_HANDLE
#undef WIN16_GDI_HANDLE

// In Win16 a module handle is accepted wherever an instance handle is.
using HMODULE = HINSTANCE;

// The generic procedure pointer. `void (*)()` is the one type any procedure may be cast to
// and back without a compiler warning; callers cast to the real signature before calling.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// --- packing -------------------------------------------------------------------------

constexpr WORD LOWORD(std::uintptr_t v) noexcept { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) noexcept { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) noexcept { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) noexcept { return static_cast<BYTE>(v >> 8); }
constexpr DWORD MAKELONG(WORD low, WORD high) noexcept {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// The Win16 packing lives in the low 32 bits; the value is zero-extended, never sign-extended.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) noexcept { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) noexcept {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) noexcept { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 16) & 0xFF); }

// An ordinal or resource id passed where a name is expected.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// --- structures ----------------------------------------------------------------------

struct POINT {
    std::int16_t x;
    std::int16_t y;
};
using LPPOINT = POINT*;

struct RECT {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};
using LPRECT = RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

#pragma pack(push, 2)

// The 14-byte BITMAP of GetObject; bmBits was a far pointer and is always 0 here.
struct BITMAP {
    std::int16_t bmType;
    std::int16_t bmWidth;
    std::int16_t bmHeight;
    std::int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    DWORD bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};

#pragma pack(pop)

static_assert(sizeof(BITMAP) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(LOGPALETTE) == 8);
static_assert(sizeof(HWND) == 2 && sizeof(HBITMAP) == 2);
