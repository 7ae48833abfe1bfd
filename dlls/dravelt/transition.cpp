#include "dravelt.h"

namespace {

WORD last_status = kDraveltStatusNone;

}  // namespace

extern "C" {

// For now every effect draws the picture at once, as an id outside the table does.
WORD dravelt_transition_blt(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                            HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD, WORD, WORD,
                            WORD, WORD, WORD, DWORD, HGLOBAL) {
    if (width <= 0 || height <= 0) {
        last_status = kDraveltStatusNone;
        return 0;
    }
    const BOOL drawn = BitBlt(dest, x, y, width, height, source, source_x, source_y, rop);
    last_status = drawn ? kDraveltStatusDrawn : kDraveltStatusNone;
    return drawn ? 1 : 0;
}

WORD dravelt_last_status() { return last_status; }
}
