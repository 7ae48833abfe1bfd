#include "shell/main_window.h"

// Products are kept to 16 bits before the shift, as the 16-bit arithmetic did.
WORD dlg_units_x(WORD n) {
    WORD product = static_cast<WORD>(n * LOWORD(GetDialogBaseUnits()));
    return static_cast<WORD>(product >> 2);
}

WORD dlg_units_y(WORD n) {
    WORD product = static_cast<WORD>(n * HIWORD(GetDialogBaseUnits()));
    return static_cast<WORD>(product >> 3);
}
