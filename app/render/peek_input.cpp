#include "render/peek_input.h"

#include "shell/app_state.h"
#include "watch/tick.h"

namespace {

constexpr DWORD INPUT_GRACE_MS = 1750;

// Takes one message of the range; TRUE when it was taken after the grace.
BOOL took_input_after_grace(UINT first, UINT last) {
    MSG msg;
    if (!PeekMessage(&msg, NULL, first, last, PM_REMOVE | PM_NOYIELD)) return FALSE;
    return interval_elapsed(app.wake_since, INPUT_GRACE_MS);
}

}  // namespace

extern "C" WORD CALLBACK PEEK_INPUT() {
    // A photo put up behind the wake password dialog leaves the dialog its keys.
    if (app.wake_dialog_open) return 0;
    if (took_input_after_grace(WM_KEYFIRST, WM_KEYLAST) || took_input_after_grace(WM_MOUSEFIRST, WM_MOUSELAST)) {
        app.input_seen = 1;
        return 1;
    }
    return 0;
}
