// DRAVELT: the transition library. The program imports it by ordinal.
#pragma once

#include <windows.h>

extern "C" {

// Ordinal 2: copies the source rectangle onto the destination with a transition. The first
// nine arguments are BitBlt's; then the effect id, three fields, a constant (-1), a fifth
// field, a 32-bit field, and a scratch block handed over by handle. Non-zero when drawn.
WORD dravelt_transition_blt(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                            HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD effect,
                            WORD field2, WORD field3, WORD field4, WORD constant, WORD field5, DWORD field6,
                            HGLOBAL scratch);

// Ordinal 3: how the last transition ended: 0 before any, 1 drawn undisturbed, 2 stopped
// by input.
WORD dravelt_last_status();
}

constexpr WORD kDraveltTransitionOrdinal = 2;
constexpr WORD kDraveltStatusOrdinal = 3;
constexpr WORD kDraveltStatusNone = 0;
constexpr WORD kDraveltStatusDrawn = 1;
constexpr WORD kDraveltStatusStopped = 2;
