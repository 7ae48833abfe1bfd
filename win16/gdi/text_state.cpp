// The DC's text colours and background mode.
#include <utility>

#include "gdi/dc.h"

using namespace win16::gdi;

namespace {
// A plain RGB colour has a zero top byte, so this cannot be mistaken for one.
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;
}

COLORREF SetTextColor(HDC dc_handle, COLORREF color) {
    Dc* dc = find_dc(dc_handle);
    if (!dc) return kInvalidColor;
    return std::exchange(dc->text_color, color);
}

COLORREF SetBkColor(HDC dc_handle, COLORREF color) {
    Dc* dc = find_dc(dc_handle);
    if (!dc) return kInvalidColor;
    return std::exchange(dc->bk_color, color);
}

int SetBkMode(HDC dc_handle, int mode) {
    Dc* dc = find_dc(dc_handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    // Returns the mode it replaces, so a caller can put it back later; 0, the failure result, is
    // neither mode.
    return std::exchange(dc->bk_mode, mode);
}
