// The record of Escape and palette calls that tests read through win16/display.h.
#pragma once

#include "win16/display.h"

namespace win16::gdi {

void record_escape_call(const EscapeCall& call);
void record_palette_call(const PaletteCall& call);

}  // namespace win16::gdi
