/*
 * Turns mouse, keyboard and synthetic clicks into button presses, and keeps one Button record per
 * window from its first message until WM_NCDESTROY. button_proc updates that record; a completed
 * press goes through click(), which adjusts the check mark of the automatic kinds and then tells
 * the parent. Painting copies the record, plus text, focus and enabled state read from the window,
 * into a ButtonLook for paint_button.
 */
#include "user/controls/button.h"

#include <vector>

#include "user/controls/button_paint.h"
#include "user/controls/control_common.h"
#include "win16/inspect.h"

namespace win16::controls {

namespace {

// Added to the check value in BM_GETSTATE's answer; the check value is at most 2, so the bits
// never overlap. Checked, pushed and focused gives 1 | 4 | 8 = 13.
constexpr WORD kStatePushed = 0x0004;
constexpr WORD kStateFocus = 0x0008;

struct Button {
    DWORD kind = BS_PUSHBUTTON;
    bool left_text = false;
    WORD check = 0;
    bool pushed = false;
    // True from mouse down to mouse up. pushed can be false meanwhile, when the pointer has been
    // dragged off the button.
    bool mouse_tracking = false;
    bool space_down = false;
};

StateTable<Button> buttons;

bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The automatic radio button clears every other radio button of its group: the run of
// siblings from the last WS_GROUP at or before it up to the next WS_GROUP.
void clear_group_siblings(HWND hwnd) {
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    const std::vector<inspect::WindowInfo> siblings = inspect::children(parent);
    // siblings.size() stands for "not found".
    std::size_t self = siblings.size();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].hwnd == hwnd) self = i;
    }
    if (self == siblings.size()) return;
    std::size_t first = self;
    while (first > 0 && !(siblings[first].style & WS_GROUP)) --first;
    for (std::size_t i = first; i < siblings.size(); ++i) {
        // The i > first test keeps the group's own leader from ending the loop. With A(WS_GROUP) B
        // C D(WS_GROUP) and C clicked, first walks from 2 to 0, A and B are cleared, and D stops
        // the loop.
        if (i > first && (siblings[i].style & WS_GROUP)) break;
        if (i == self) continue;
        if (is_radio(siblings[i].style & 0x0F)) SendMessage(siblings[i].hwnd, BM_SETCHECK, 0, 0);
    }
}

// The mark changes before BN_CLICKED, so a parent asking BM_GETCHECK in its handler sees the new
// value. The notification stays last because the handler may destroy the button, which erases the
// record b refers to; callers must not touch b afterwards either.
void click(HWND hwnd, Button& b) {
    if (b.kind == BS_AUTOCHECKBOX) {
        b.check = b.check ? 0 : 1;
        redraw(hwnd);
    } else if (b.kind == BS_AUTORADIOBUTTON) {
        if (!b.check) {
            b.check = 1;
            redraw(hwnd);
        }
        clear_group_siblings(hwnd);
    }
    notify_parent(hwnd, BN_CLICKED);
}

// Redraws on a real change only, so mouse moves on the same side of the edge and repeated
// key-downs cause no repainting.
void set_pushed(HWND hwnd, Button& b, bool pushed) {
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    redraw(hwnd);
}

void paint(HWND hwnd, const Button& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    ButtonLook look;
    look.kind = b.kind;
    look.left_text = b.left_text;
    look.text = window_text(hwnd);
    look.check = b.check;
    look.pushed = b.pushed;
    look.focused = has_focus(hwnd);
    look.enabled = IsWindowEnabled(hwnd) != 0;
    paint_button(dc, client, look);
    EndPaint(hwnd, &ps);
}

LRESULT dialog_code(const Button& b) {
    switch (b.kind) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
    }
}

// The kind is the low four bits and BS_LEFTTEXT lies above them: 0x29 gives kind 9,
// BS_AUTORADIOBUTTON, with left_text set. Check and pushed state are left as they were.
void take_style(Button& b, DWORD style) {
    b.kind = style & 0x0F;
    b.left_text = (style & BS_LEFTTEXT) != 0;
}

}  // namespace

// of() creates a default record on first use, so messages arriving before WM_CREATE find one too.
// The map keeps b valid while other buttons come and go, but after forget() it must not be used.
LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Button& b = buttons.of(hwnd);
    if (const auto painted = painting_message(hwnd, message, [&] { paint(hwnd, b); })) return *painted;
    switch (message) {
        case WM_CREATE: take_style(b, window_style(hwnd)); return 0;
        case WM_NCDESTROY: buttons.forget(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE: return dialog_code(b);
        case WM_NCHITTEST:
            // A group box frames other controls and lets the mouse through to them, as in Windows.
            if (b.kind == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
            redraw(hwnd);
            return result;
        }
        case WM_SETFOCUS: redraw(hwnd); return 0;
        // Losing the focus cancels a space-bar press, so its later key-up does not click. A mouse
        // press in progress keeps its look, since capture still governs it.
        case WM_KILLFOCUS:
            b.space_down = false;
            if (!b.mouse_tracking) b.pushed = false;
            redraw(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (b.kind == BS_GROUPBOX) return 0;
            // Capture brings moves and the release here even when the pointer is outside the
            // button.
            SetCapture(hwnd);
            SetFocus(hwnd);
            b.mouse_tracking = true;
            set_pushed(hwnd, b, true);
            return 0;
        case WM_MOUSEMOVE:
            if (b.mouse_tracking) {
                RECT client;
                GetClientRect(hwnd, &client);
                set_pushed(hwnd, b, inside(client, point_of(lParam)));
            }
            return 0;
        case WM_LBUTTONUP:
            if (b.mouse_tracking) {
                b.mouse_tracking = false;
                ReleaseCapture();
                // Read before set_pushed clears it: releasing outside the button finds it false
                // and makes no click.
                const bool was_pushed = b.pushed;
                set_pushed(hwnd, b, false);
                if (was_pushed) click(hwnd, b);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && b.kind != BS_GROUPBOX) {
                b.space_down = true;
                set_pushed(hwnd, b, true);
                return 0;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_KEYUP:
            // space_down must be set, so a space pressed in another window and released here does
            // nothing.
            if (wParam == VK_SPACE && b.space_down) {
                b.space_down = false;
                set_pushed(hwnd, b, false);
                click(hwnd, b);
                return 0;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case kClickMessage:
            if (b.kind != BS_GROUPBOX) click(hwnd, b);
            return 0;
        case BM_GETCHECK: return b.check;
        case BM_SETCHECK:
            if (b.kind == BS_PUSHBUTTON || b.kind == BS_DEFPUSHBUTTON || b.kind == BS_GROUPBOX) return 0;
            if (b.check != wParam) {
                // Values above 2 are stored as 1, so 7 becomes 1.
                b.check = static_cast<WORD>(wParam > 2 ? 1 : wParam);
                redraw(hwnd);
            }
            return 0;
        case BM_GETSTATE: return b.check | (b.pushed ? kStatePushed : 0) | (has_focus(hwnd) ? kStateFocus : 0);
        case BM_SETSTATE: set_pushed(hwnd, b, wParam != 0); return 0;
        case BM_SETSTYLE:
            // Replaces the low word, which holds the button style, and keeps the window flags
            // above it: 0x50010000 with wParam 1 becomes 0x50010001.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((window_style(hwnd) & ~0xFFFFu) | wParam));
            take_style(b, wParam);
            if (LOWORD(lParam)) redraw(hwnd);
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win16::controls
