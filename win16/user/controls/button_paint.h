// Drawing of each button kind in the Windows 3.1 style.
#pragma once

#include <string>

#include "win16/gdi.h"

namespace win16::controls {

struct ButtonLook {
    DWORD kind = 0;  // BS_PUSHBUTTON ... BS_AUTORADIOBUTTON
    bool left_text = false;
    std::string text;
    WORD check = 0;
    bool pushed = false;
    bool focused = false;
    bool enabled = true;
};

void paint_button(HDC dc, const RECT& client, const ButtonLook& look);

}  // namespace win16::controls
