/*
 * Pumps messages until the caller's test passes, or until WM_QUIT when it gave none, while the
 * shared state counts how many such loops are nested.
 */
#include "user/modal_loop.h"

#include "user/wm_state.h"
#include "win16/user.h"

namespace win16::user {

bool run_modal_loop(const ModalLoop& loop) {
    WmState& s = wm_state();
    ++s.modal_depth;
    bool quit = false;
    int quit_code = 0;
    while (!loop.finished || !loop.finished()) {
        MSG msg;
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            quit = true;
            quit_code = static_cast<std::int16_t>(msg.wParam);
            break;
        }
        if (loop.filter && loop.filter(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    --wm_state().modal_depth;
    // GetMessage cleared the pending quit by taking it, so without this the outer loop would not
    // end.
    if (quit) PostQuitMessage(quit_code);
    return !quit;
}

int modal_depth() { return wm_state().modal_depth; }

}  // namespace win16::user
