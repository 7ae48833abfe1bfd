/*
 * Converts points between a DC's logical units and device pixels, and gives programs the calls
 * that set the mode and convert arrays. The mode stored in the DC is looked up at each conversion,
 * so a new mode affects the next call. Both directions share one rounding helper and differ in
 * which way the ratio is turned.
 */
#include "gdi/mapping.h"

namespace win16::gdi {

namespace {

// Logical units per 96 device pixels (one logical inch) for each fixed-scale mode.
int units_per_inch(int mode) {
    switch (mode) {
        case MM_LOMETRIC: return 254;
        case MM_HIMETRIC: return 2540;
        case MM_LOENGLISH: return 100;
        case MM_HIENGLISH: return 1000;
        case MM_TWIPS: return 1440;
        // 0 stands for no fixed scale; both conversions then leave the point as it is.
        default: return 0;
    }
}

constexpr int kPixelsPerInch = 96;

// Rounds to nearest with halves away from zero, so a value and its negative mirror each other. In
// MM_LOMETRIC 10 units give (960 + 127) / 254 = 4 pixels, and -10 gives -4. The product is taken
// in long long, since it can outgrow an int.
int scale_rounded(long long value, long long num, long long den) {
    const long long scaled = value * num;
    return static_cast<int>(scaled >= 0 ? (scaled + den / 2) / den : -((-scaled + den / 2) / den));
}

}  // namespace

void to_device(const Dc& dc, int& x, int& y) {
    const int units = units_per_inch(dc.map_mode);
    if (units == 0) return;
    x = scale_rounded(x, kPixelsPerInch, units);
    y = -scale_rounded(y, kPixelsPerInch, units);
}

// Rounding makes this an approximate inverse: in MM_LOMETRIC 10 units become 4 pixels, which come
// back as 11.
void to_logical(const Dc& dc, int& x, int& y) {
    const int units = units_per_inch(dc.map_mode);
    if (units == 0) return;
    x = scale_rounded(x, units, kPixelsPerInch);
    y = -scale_rounded(y, units, kPixelsPerInch);
}

IRect device_rect(const Dc& dc, int left, int top, int right, int bottom) {
    to_device(dc, left, top);
    to_device(dc, right, bottom);
    // Negating y can swap top and bottom, so the corners are sorted after conversion.
    return IRect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace win16::gdi

using namespace win16::gdi;

int SetMapMode(HDC dc_handle, int mode) {
    Dc* dc = find_dc(dc_handle);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int previous = dc->map_mode;
    dc->map_mode = mode;
    return previous;
}

int GetMapMode(HDC dc_handle) {
    const Dc* dc = find_dc(dc_handle);
    return dc ? dc->map_mode : 0;
}

namespace {

template <class Convert>
BOOL convert_points(HDC dc_handle, POINT* points, int count, Convert convert) {
    const Dc* dc = find_dc(dc_handle);
    // A count of 0 succeeds and changes nothing.
    if (!dc || !points || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) {
        int x = points[i].x;
        int y = points[i].y;
        convert(*dc, x, y);
        points[i].x = static_cast<std::int16_t>(x);
        points[i].y = static_cast<std::int16_t>(y);
    }
    return TRUE;
}

}  // namespace

BOOL DPtoLP(HDC dc, POINT* points, int count) { return convert_points(dc, points, count, to_logical); }
BOOL LPtoDP(HDC dc, POINT* points, int count) { return convert_points(dc, points, count, to_device); }
