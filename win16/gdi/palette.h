// Logical palettes and their realisation on the 256-colour display's system palette.
#pragma once

namespace win16::gdi {

// The display was configured afresh: no logical palette holds the system palette.
void forget_foreground_palette();

}  // namespace win16::gdi
