// SendMessage, DispatchMessage, TranslateMessage and CallWindowProc: messages reach
// window procedures by a direct call on the one thread, nested as deeply as they are sent.
#include "user/delivery.h"
#include "user/keyboard_chars.h"
#include "user/wm_state.h"

namespace win16::user {

bool post_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool posted) {
    Window* w = find(hwnd);
    if (!w || w->foreign || !w->proc) return 0;
    WNDPROC proc = w->proc;
    WmState& s = wm_state();
    if (s.observer) s.observer(inspect::Delivery{hwnd, message, wParam, lParam, posted});
    return proc(hwnd, message, wParam, lParam);
}

}  // namespace win16::user

using namespace win16::user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WORD kBroadcast = 0xFFFF;
    if (hwnd.value == kBroadcast) {
        std::vector<HWND> targets = z_order();
        for (HWND h : targets) deliver(h, message, wParam, lParam, false);
        return 0;
    }
    return deliver(hwnd, message, wParam, lParam, false);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // A timer with a callback: the callback runs instead of the window procedure.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (msg->hwnd && !find(msg->hwnd)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, now());
        return 0;
    }
    return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    BYTE ch = character_for_key(msg->wParam);
    if (ch == 0) return FALSE;
    UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character goes into the posted queue, so it comes before the key's release.
    post_message(msg->hwnd, char_message, ch, msg->lParam);
    return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, message, wParam, lParam);
}
