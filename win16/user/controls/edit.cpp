/*
 * A single-line text field: edit_proc finds the window's Edit state, offers paint messages to
 * paint and turns the rest into edits, caret moves or replies. Typing, Backspace and Delete change
 * the text and end in changed, which scrolls, repaints and sends EN_CHANGE. Arrow keys and the
 * mouse go through move_caret, which scrolls and repaints without that notice. Caret and anchor
 * are character indexes into the text, and the selection is the half-open range between them.
 * Measuring and drawing use shown_text, which has the same length as the text, so the indexes fit
 * both.
 */
#include "user/controls/edit.h"

#include <algorithm>
#include <cstring>

#include "user/controls/control_common.h"

namespace win16::controls {

namespace {

constexpr char kPasswordMask = '*';
// Stands in when EM_LIMITTEXT passes 0; it is one below the 0xFFFF that EM_SETSEL reads as the end
// of the text.
constexpr std::size_t kLargestLimit = 0xFFFE;
constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

struct Edit {
    std::string text;
    std::size_t limit = kDefaultLimit;
    // Caret and anchor both stay within 0 to text.size(); when they are equal nothing is selected.
    std::size_t caret = 0;
    std::size_t anchor = 0;  // the selection runs from here to the caret
    int scroll_x = 0;        // pixels of text scrolled out at the left
    bool password = false;
    // True from button down to button up, so that mouse moves without a press in this field leave
    // the selection alone.
    bool mouse_selecting = false;
};

StateTable<Edit> edits;

// Typed passwords must not linger in freed memory.
void wipe(std::string& text) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as dead
    // stores. It must come before clear, after which size() is 0 and the loop would do nothing.
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
    text.clear();
}

std::size_t sel_start(const Edit& e) { return std::min(e.caret, e.anchor); }
std::size_t sel_end(const Edit& e) { return std::max(e.caret, e.anchor); }

// One mask character per text character, so caret and selection indexes need no translation.
std::string shown_text(const Edit& e) { return e.password ? std::string(e.text.size(), kPasswordMask) : e.text; }

// GetTextExtent packs the width into the low word and the height into the high word; only the
// width is wanted here.
int text_width(HDC dc, const std::string& shown, std::size_t count) {
    if (count == 0) return 0;
    return LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(count)));
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Keeps the caret inside the visible part of the field.
void scroll_to_caret(HWND hwnd, Edit& e) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The margin is taken off both sides, and the floor of 1 keeps the scroll arithmetic below
    // sensible in a very narrow window.
    const int visible = std::max(1, client.right - client.left - 2 * kMargin);
    HDC dc = GetDC(hwnd);
    const int caret_x = text_width(dc, shown_text(e), e.caret);
    ReleaseDC(hwnd, dc);
    // Scrolls by the least amount that shows the caret. With 100 visible pixels and scroll_x 0, a
    // caret at 130 gives 130 - 100 + 1 = 31, which puts it on the last visible pixel, 99.
    if (caret_x < e.scroll_x) e.scroll_x = caret_x;
    if (caret_x > e.scroll_x + visible - 1) e.scroll_x = caret_x - visible + 1;
}

// Finds the gap between characters nearest to a client x by measuring every prefix. With prefix
// widths 0, 8 and 16, target 5 lies nearer to 8 and gives index 1, while target 4 is a tie and
// stays at 0. A target left of the text gives 0, and one past its end gives the text length.
std::size_t index_at(HWND hwnd, const Edit& e, int x) {
    HDC dc = GetDC(hwnd);
    const std::string shown = shown_text(e);
    // Turns a client x into a distance from the start of the text, the reverse of x0 in paint.
    const int target = x - kMargin + e.scroll_x;
    std::size_t best = 0;
    for (std::size_t i = 0; i <= shown.size(); ++i) {
        const int w = text_width(dc, shown, i);
        if (w <= target) best = i;
        if (i > 0) {
            const int prev = text_width(dc, shown, i - 1);
            if (target > prev && target < w && target - prev > w - target) best = i;
        }
    }
    ReleaseDC(hwnd, dc);
    return best;
}

void changed(HWND hwnd, Edit& e) {
    scroll_to_caret(hwnd, e);
    redraw(hwnd);
    notify_parent(hwnd, EN_CHANGE);
}

// Removes the selected range and leaves the caret where it began. The result tells backspace and
// delete_forward whether they still have a single character to remove.
bool delete_selection(Edit& e) {
    if (e.caret == e.anchor) return false;
    const std::size_t start = sel_start(e);
    e.text.erase(start, sel_end(e) - start);
    e.caret = e.anchor = start;
    return true;
}

void type_char(HWND hwnd, Edit& e, char ch) {
    const std::size_t selected = sel_end(e) - sel_start(e);
    // The selection is about to be replaced, so it doesn't count against the limit. With limit 5
    // and five characters, typing over two selected ones gives 5 - 2 + 1 = 4 and passes; with no
    // selection it gives 6 and is refused, leaving the text untouched.
    if (e.text.size() - selected + 1 > e.limit) {
        MessageBeep(0);
        notify_parent(hwnd, EN_MAXTEXT);
        return;
    }
    // Has to run before the insert, since it moves the caret to the start of the removed range.
    delete_selection(e);
    e.text.insert(e.caret, 1, ch);
    e.caret = e.anchor = e.caret + 1;
    changed(hwnd, e);
}

void backspace(HWND hwnd, Edit& e) {
    if (!delete_selection(e)) {
        // At the start of the text there is nothing to remove, so the parent gets no EN_CHANGE.
        if (e.caret == 0) return;
        e.text.erase(e.caret - 1, 1);
        e.caret = e.anchor = e.caret - 1;
    }
    changed(hwnd, e);
}

void delete_forward(HWND hwnd, Edit& e) {
    if (!delete_selection(e)) {
        if (e.caret >= e.text.size()) return;
        e.text.erase(e.caret, 1);
    }
    changed(hwnd, e);
}

// Moves the caret; with extend the anchor stays behind, so the selection grows or shrinks. The
// position is clamped to the text length, which lets VK_RIGHT pass caret + 1 even at the end.
void move_caret(HWND hwnd, Edit& e, std::size_t to, bool extend) {
    e.caret = std::min(to, e.text.size());
    if (!extend) e.anchor = e.caret;
    scroll_to_caret(hwnd, e);
    redraw(hwnd);
}

// Returns false for keys it doesn't use, which edit_proc then hands to DefWindowProc.
bool key_down(HWND hwnd, Edit& e, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
        case VK_LEFT:
            // Without Shift, an arrow first collapses the selection to its edge on that side
            // instead of stepping. With 2 to 5 selected, Left goes to 2 and Right to 5.
            if (!shift && e.caret != e.anchor)
                move_caret(hwnd, e, sel_start(e), false);
            else
                move_caret(hwnd, e, e.caret > 0 ? e.caret - 1 : 0, shift);
            return true;
        case VK_RIGHT:
            if (!shift && e.caret != e.anchor)
                move_caret(hwnd, e, sel_end(e), false);
            else
                move_caret(hwnd, e, e.caret + 1, shift);
            return true;
        case VK_HOME: move_caret(hwnd, e, 0, shift); return true;
        case VK_END: move_caret(hwnd, e, e.text.size(), shift); return true;
        case VK_DELETE: delete_forward(hwnd, e); return true;
        default: return false;
    }
}

void set_text(HWND hwnd, Edit& e, LPCSTR text) {
    // The old text is zeroed before the new one is assigned, as it may be a password.
    wipe(e.text);
    if (text) e.text = text;
    // New text starts with the caret at its beginning, so the scroll offset goes back to 0 as
    // well.
    e.caret = e.anchor = 0;
    e.scroll_x = 0;
    redraw(hwnd);
}

// The size counts the terminating zero: size 5 with the text "abcdef" copies "abcd" plus the zero
// and returns 4. A null buffer or size 0 returns 0 and writes nothing; the size check also keeps
// size - 1 from wrapping.
LRESULT get_text(const Edit& e, WPARAM size, LPSTR buffer) {
    if (!buffer || size == 0) return 0;
    const std::size_t count = std::min<std::size_t>(e.text.size(), size - 1u);
    std::memcpy(buffer, e.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void paint(HWND hwnd, const Edit& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    fill(dc, client, color(COLOR_WINDOW));
    const std::string shown = shown_text(e);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    const bool focused = has_focus(hwnd);
    // Starts left of the client area once the text is scrolled; drawing and measuring below share
    // this origin.
    const int x0 = kMargin - e.scroll_x;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? color(COLOR_WINDOWTEXT) : color(COLOR_GRAYTEXT));
    TextOut(dc, x0, 1, shown.c_str(), static_cast<int>(shown.size()));
    // The whole text is already drawn, so the selected part is covered with a highlight band and
    // drawn again in the highlight text colour. This and the caret appear only with the focus,
    // which is why both focus messages repaint.
    if (focused && e.caret != e.anchor) {
        const int left = x0 + text_width(dc, shown, sel_start(e));
        const int right = x0 + text_width(dc, shown, sel_end(e));
        const RECT band{static_cast<std::int16_t>(left), client.top, static_cast<std::int16_t>(right), client.bottom};
        fill(dc, band, color(COLOR_HIGHLIGHT));
        SetTextColor(dc, color(COLOR_HIGHLIGHTTEXT));
        const std::size_t start = sel_start(e);
        TextOut(dc, left, 1, shown.c_str() + start, static_cast<int>(sel_end(e) - start));
    }
    if (focused) {
        const int caret_x = x0 + text_width(dc, shown, e.caret);
        vline(dc, caret_x, client.top + 1, client.bottom - 1, color(COLOR_WINDOWTEXT));
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Edit& e = edits.of(hwnd);
    // A returned value means the message was a painting one and is finished; the others fall
    // through to the switch.
    if (const auto painted = painting_message(hwnd, message, [&] { paint(hwnd, e); })) return *painted;
    switch (message) {
        case WM_CREATE: {
            e.password = (window_style(hwnd) & ES_PASSWORD) != 0;
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create && create->lpszName) e.text = create->lpszName;
            return 0;
        }
        case WM_NCDESTROY:
            // The text is zeroed while the state is still in the table; e must not be used after
            // forget.
            wipe(e.text);
            edits.forget(hwnd);
            return DefWindowProc(hwnd, message, wParam, lParam);
        // Asks the dialog manager to leave characters and arrow keys to this control and tells it
        // that EM_SETSEL is understood.
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: set_text(hwnd, e, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
        case WM_GETTEXT: return get_text(e, wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e.text.size());
        case WM_SETFOCUS:
            redraw(hwnd);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            redraw(hwnd);
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_CHAR: {
            const auto ch = static_cast<unsigned char>(wParam);
            // Backspace arrives as a character while Delete arrives as a key in key_down. Other
            // control characters, such as Enter and Tab, are dropped, and so is 0x7F.
            if (ch == '\b')
                backspace(hwnd, e);
            else if (ch >= 0x20 && ch != 0x7F)
                type_char(hwnd, e, static_cast<char>(ch));
            return 0;
        }
        case WM_KEYDOWN:
            if (key_down(hwnd, e, wParam)) return 0;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            // Capture keeps mouse moves and the button release coming here when the pointer leaves
            // the field during a drag.
            SetCapture(hwnd);
            e.mouse_selecting = true;
            // A plain click drops the anchor at the clicked position; with Shift the old anchor
            // stays and the selection stretches to the click.
            move_caret(hwnd, e, index_at(hwnd, e, point_of(lParam).x), GetKeyState(VK_SHIFT) < 0);
            return 0;
        case WM_MOUSEMOVE:
            if (e.mouse_selecting) move_caret(hwnd, e, index_at(hwnd, e, point_of(lParam).x), true);
            return 0;
        case WM_LBUTTONUP:
            if (e.mouse_selecting) {
                e.mouse_selecting = false;
                ReleaseCapture();
            }
            return 0;
        case EM_GETSEL:
            // Start in the low word, end in the high word; the end is one past the last selected
            // character.
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(sel_start(e)), static_cast<WORD>(sel_end(e))));
        case EM_SETSEL: {
            // An end of -1 (0xFFFF) runs to the end of the text.
            const std::size_t start = std::min<std::size_t>(LOWORD(lParam), e.text.size());
            const std::size_t end = HIWORD(lParam) == 0xFFFF ? e.text.size()
                                                             : std::min<std::size_t>(HIWORD(lParam), e.text.size());
            e.anchor = start;
            // An end before the start gives an empty selection at the start: 5 to 2 becomes 5 to
            // 5.
            e.caret = std::max(start, end);
            scroll_to_caret(hwnd, e);
            redraw(hwnd);
            return 0;
        }
        // The limit is only tested when a character is typed, so text already in the field isn't
        // shortened.
        case EM_LIMITTEXT: e.limit = wParam == 0 ? kLargestLimit : wParam; return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win16::controls
