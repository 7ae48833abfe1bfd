/*
 * Paints with plain GDI calls, without transitions. fill_window fetches the window's DC and leaves
 * the painting to fill_rect_solid; the other two draw on a DC the caller supplies and keeps.
 */
#include "render/presentation.h"

void draw_bitmap_centered(HDC dc, HBITMAP bitmap, std::int16_t x, std::int16_t y) {
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    // Both DCs need the same mapping mode, because the size and origin that DPtoLP converts for
    // `dc` are also used to read from `memory`.
    SetMapMode(memory, GetMapMode(dc));
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    POINT size{info.bmWidth, info.bmHeight};
    DPtoLP(dc, &size, 1);
    POINT origin{0, 0};
    DPtoLP(dc, &origin, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    DeleteDC(memory);
}

void fill_rect_solid(HDC dc, const RECT* rect, WORD red, WORD green, WORD blue) {
    const COLORREF color = RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Rectangle(dc, rect->left, rect->top, rect->right + 1, rect->bottom + 1);
    // The old pen and brush go back first, since GDI objects must not be deleted while selected
    // into a DC.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void fill_window(HWND hwnd, WORD red, WORD green, WORD blue) {
    RECT client{0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    fill_rect_solid(dc, &client, red, green, blue);
    ReleaseDC(hwnd, dc);
}
