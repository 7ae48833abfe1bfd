// The message queue: posted messages, routed input, the quit flag, and the WM_PAINT and
// WM_TIMER messages made up when nothing else waits, in that order, as Win16 did.
#include <algorithm>

#include "user/delivery.h"
#include "user/keyboard_chars.h"
#include "user/wm_state.h"
#include "win16/host.h"
#include "win16/kernel.h"
#include "win16/session.h"

namespace win16::user {

namespace {

// Win16 gave a task a queue of 8 posted messages unless it asked for more; PostMessage
// failed when it was full. The system queue of input held 120 events.
constexpr std::size_t kPostedLimit = 8;
constexpr std::size_t kInputLimit = 120;

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter && m.hwnd != filter) return false;
    return in_range(m.message, first, last);
}

MSG make_msg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = now();
    m.pt = wm_state().cursor.pos;
    return m;
}

bool take_from(std::deque<QueuedMessage>& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    auto it = std::find_if(queue.begin(), queue.end(),
                           [&](const QueuedMessage& q) { return matches(q.msg, filter, first, last); });
    if (it == queue.end()) return false;
    *out = it->msg;
    if (it->character != 0) remember_key_character(it->msg.wParam, it->character);
    if (remove) {
        if (&queue == &wm_state().input) wm_state().keys_read = it->keys;
        queue.erase(it);
    }
    return true;
}

// One attempt at the next message, without waiting.
bool take_message(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    // Requests of other programs of the session are handled whenever we look at the queue,
    // as Windows delivers messages sent by other tasks inside GetMessage and PeekMessage.
    win16::session::serve_requests();
    WmState& s = wm_state();
    if (take_from(s.posted, out, filter, first, last, remove)) return true;
    if (take_from(s.input, out, filter, first, last, remove)) return true;
    if (s.quit_pending && in_range(WM_QUIT, first, last)) {
        *out = make_msg(HWND{}, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0);
        if (remove) s.quit_pending = false;
        return true;
    }
    if (in_range(WM_PAINT, first, last)) {
        // WM_PAINT stays until the window is validated, whatever the remove flag says.
        if (HWND h = window_needing_paint(filter)) {
            *out = make_msg(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (take_due_timer(out, filter, first, last, remove)) {
        out->time = now();
        out->pt = s.cursor.pos;
        return true;
    }
    return false;
}

}  // namespace

bool in_range(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

DWORD now() { return GetTickCount(); }

bool queue_input(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, WORD character) {
    WmState& s = wm_state();
    if (s.input.size() >= kInputLimit) return false;
    KeyState keys;
    for (std::size_t vk = 0; vk < keys.size(); ++vk) keys[vk] = s.keys_down[vk];
    s.input.push_back(QueuedMessage{make_msg(hwnd, message, wParam, lParam), character, keys});
    return true;
}

void forget_messages(HWND hwnd) {
    WmState& s = wm_state();
    auto of_window = [hwnd](const QueuedMessage& q) { return q.msg.hwnd == hwnd; };
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), of_window), s.posted.end());
    s.input.erase(std::remove_if(s.input.begin(), s.input.end(), of_window), s.input.end());
}

bool post_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WmState& s = wm_state();
    if (s.posted.size() >= kPostedLimit) return false;
    s.posted.push_back(QueuedMessage{make_msg(hwnd, message, wParam, lParam)});
    return true;
}

}  // namespace win16::user

using namespace win16::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WORD kBroadcast = 0xFFFF;
    if (hwnd.value == kBroadcast) {
        BOOL all = TRUE;
        for (HWND h : z_order()) {
            if (!post_message(h, message, wParam, lParam)) all = FALSE;
        }
        return all;
    }
    if (hwnd) {
        Window* w = find(hwnd);
        if (!w || w->foreign) return FALSE;
    }
    return post_message(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) {
    WmState& s = wm_state();
    s.quit_pending = true;
    s.quit_code = exit_code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        if (take_message(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        if (!win16::host::installed()) {
            // Nothing can ever arrive: end the caller's loop instead of hanging.
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
        win16::host::current().wait(next_timer_deadline(hwnd, first, last));
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg) return FALSE;
    bool remove = (flags & PM_REMOVE) != 0;
    if (take_message(msg, hwnd, first, last, remove)) return TRUE;
    // Let the host hand over input that is waiting (a wait until now never blocks). There is
    // no other task to yield to, so PM_NOYIELD changes nothing else.
    if (win16::host::installed()) {
        win16::host::current().wait(now());
        if (take_message(msg, hwnd, first, last, remove)) return TRUE;
    }
    return FALSE;
}
