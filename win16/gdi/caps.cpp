// GetDeviceCaps: what the display driver reports. Memory DCs report the display's values,
// as in Windows.
#include "gdi/dc.h"
#include "win16/display.h"

using namespace win16::gdi;
using win16::display::Depth;

int GetDeviceCaps(HDC dc, int index) {
    if (!find_dc(dc)) return 0;
    const auto& mode = win16::display::mode();
    const bool palette = mode.depth == Depth::Colors256;
    switch (index) {
        case HORZRES: return mode.width;
        case VERTRES: return mode.height;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        // The 16-colour VGA driver describes itself as four planes of one bit.
        case BITSPIXEL: return mode.depth == Depth::Colors16 ? 1 : static_cast<int>(mode.depth);
        case PLANES: return mode.depth == Depth::Colors16 ? 4 : 1;
        // Palette drivers report their 20 static colours; true-colour drivers report -1.
        case NUMCOLORS:
            switch (mode.depth) {
                case Depth::Colors16: return 16;
                case Depth::Colors256: return 20;
                case Depth::TrueColor: return -1;
            }
            return 0;
        case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | (palette ? RC_PALETTE : 0);
        case SIZEPALETTE: return palette ? 256 : 0;
        case NUMRESERVED: return palette ? 20 : 0;
        case COLORRES: return palette ? 18 : 0;  // the VGA DAC's six bits a gun
        default: return 0;
    }
}
