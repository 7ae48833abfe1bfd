// GDI: device contexts, objects, bitmaps, palettes, drawing, text and driver escapes.
#pragma once

#include "win16/types.h"

// --- device contexts -----------------------------------------------------------------
HDC GetDC(HWND hwnd);
// Pairs with GetDC and GetWindowDC; a DC from BeginPaint ends with EndPaint, one from
// CreateCompatibleDC with DeleteDC.
int ReleaseDC(HWND hwnd, HDC dc);
HDC GetWindowDC(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// --- objects -------------------------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// The indices are Windows' own, so the gaps at 9 to 12 and at 14 must stay.
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

#pragma pack(push, 2)
// GetObject's descriptions of a pen (10 bytes) and a brush (8 bytes), at Win16 widths.
struct LOGPEN {
    UINT lopnStyle;
    // A POINT, though a pen has one width: x holds it and y is ignored.
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    // Packing to 2 keeps the colour at offset 2; natural alignment would move it to 4 and grow the
    // struct from 8 bytes to 12.
    COLORREF lbColor;
    std::int16_t lbHatch;
};
// GetObject's description of a font (50 bytes).
struct LOGFONT {
    // Positive asks for a cell height, negative for a character height without the internal
    // leading.
    std::int16_t lfHeight;
    std::int16_t lfWidth;
    std::int16_t lfEscapement;
    std::int16_t lfOrientation;
    std::int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};
#pragma pack(pop)
// The fonts' 50 is five 16-bit fields (10), eight single bytes (8) and the 32-byte face name.
static_assert(sizeof(LOGPEN) == 10 && sizeof(LOGBRUSH) == 8 && sizeof(LOGFONT) == 50);

HGDIOBJ GetStockObject(int index);
// Returns the object it replaces; callers keep that to select it back before deleting their own,
// as an object must not be deleted while a DC holds it.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);

// --- drawing -------------------------------------------------------------------------
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
// There is no source here, so only codes that ignore it fit, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL MoveTo(HDC dc, int x, int y);
// Draws from the current position up to but not including the end point, which becomes the new
// position.
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

constexpr int MM_TEXT = 1;
// From here to MM_TWIPS y grows upwards, so points below the origin have negative y; in MM_TEXT it
// grows downwards.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL DPtoLP(HDC dc, POINT* points, int count);
BOOL LPtoDP(HDC dc, POINT* points, int count);

// --- device capabilities -------------------------------------------------------------
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// Depth is this times PLANES: 1 bit on 4 planes gives 4 bits, or 16 colours.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

// Bits of the RASTERCAPS value, to be tested with &; SIZEPALETTE, NUMRESERVED and COLORRES mean
// something only where RC_PALETTE is set.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BITMAP64 = 0x0008;

int GetDeviceCaps(HDC dc, int index);

// --- bitmaps -------------------------------------------------------------------------
constexpr DWORD BI_RGB = 0;
// Without this flag CreateDIBitmap leaves the pixels unset and does not use the bits passed.
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indices into the DC's logical palette instead of RGB entries,
// so the right palette must be selected first.
constexpr UINT DIB_PAL_COLORS = 1;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// --- palettes ------------------------------------------------------------------------
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// Maps the palette selected by SelectPalette to the hardware's colours, so it comes after that
// call and before drawing that relies on it.
UINT RealizePalette(HDC dc);
BOOL UnrealizeObject(HGDIOBJ object);

// --- text ----------------------------------------------------------------------------
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
// Measures into the rectangle and draws nothing.
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
// Width is in the low word and height in the high: 64 by 16 comes back as 0x00100040.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);

// --- driver escapes ------------------------------------------------------------------
constexpr int SETCOLORTABLE = 4;
constexpr int GETCOLORTABLE = 5;
constexpr int QUERYESCSUPPORT = 8;

// A SETCOLORTABLE request is 6 bytes, a 16-bit index and then a COLORREF; QUERYESCSUPPORT reads
// the number of the escape asked about from the first word.
int Escape(HDC dc, int escape, int in_size, const void* in_data, void* out_data);
