// MessageBox: a modal dialog made on the spot, with an optional icon, the text wrapped to a
// sensible width, and the buttons the flags ask for.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialogs/dialog_create.h"
#include "win16/gdi.h"

namespace {

// The low three hex digits of the flags are separate fields. With 0x0124, 4 selects Yes and No,
// 0x20 the question icon, and 1 the second button as default.
constexpr UINT kButtonsMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;
constexpr UINT kDefaultMask = 0x0F00;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int kIconId = 100;
constexpr int kTextId = 101;

struct ButtonLabel {
    int id;
    const char* text;
};

// The order here is both the left-to-right order on screen and the order the default-button field
// counts in. An unknown value falls back to a lone OK, so the list is never empty; MessageBox
// relies on that when it indexes the last button.
std::vector<ButtonLabel> buttons_for(UINT flags) {
    switch (flags & kButtonsMask) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

// Null means no icon: MessageBox then adds no icon control and starts the text at the left margin.
LPCSTR icon_for(UINT flags) {
    switch (flags & kIconMask) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

struct Box {
    LPCSTR icon = nullptr;
    bool has_cancel = false;
    int only_button = 0;  // the id of the one button, when there is one
};

// MessageBox passes the address of its Box as lParam; it is copied at WM_INITDIALOG, and later
// commands look the copy up by dialog handle.
BOOL CALLBACK message_box_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Keyed by dialog handle, so a box opened while another is still up has an entry of its own.
    // An entry lasts from WM_INITDIALOG to the command that ends the dialog.
    static std::vector<std::pair<HWND, Box>> boxes;
    if (message == WM_INITDIALOG) {
        const Box& box = *reinterpret_cast<const Box*>(lParam);
        boxes.emplace_back(dialog, box);
        if (box.icon) SendDlgItemMessage(dialog, kIconId, STM_SETICON, LoadIcon(HINSTANCE(), box.icon).value, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    auto it = std::find_if(boxes.begin(), boxes.end(), [dialog](const auto& entry) { return entry.first == dialog; });
    if (it == boxes.end()) return FALSE;
    int id = static_cast<int>(wParam);
    // Esc (IDCANCEL) answers the one button of a box that has no Cancel, as Windows did.
    if (id == IDCANCEL && !it->second.has_cancel) {
        // Several buttons and no Cancel, as with Yes and No: Esc names none of them, so it is
        // swallowed and the box stays open.
        if (!it->second.only_button) return TRUE;
        id = it->second.only_button;
    }
    // Erased before EndDialog, so a further command for this dialog finds no entry and cannot end
    // it twice. The iterator is dead from here on, but the id has already been read.
    boxes.erase(it);
    EndDialog(dialog, id);
    return TRUE;
}

struct Units {
    int x;
    int y;
};

// A dialog unit is a quarter of the base width and an eighth of the base height. Rounding up keeps
// the control from being narrower than its text: 101 pixels at a base width of 8 give 411 / 8 = 51
// units, which is 102 pixels.
int to_units_x(int pixels, Units u) { return (pixels * 4 + u.x - 1) / u.x; }
int to_units_y(int pixels, Units u) { return (pixels * 8 + u.y - 1) / u.y; }

struct TextSize {
    int width;
    int height;
};

// The text's size in pixels when wrapped at most `max_width` wide.
TextSize measure_text(LPCSTR text, int max_width) {
    // The dialog does not exist yet, so the text is measured on the screen's DC.
    HDC dc = GetDC(HWND());
    RECT r{0, 0, static_cast<std::int16_t>(max_width), 0};
    // DT_CALCRECT only fills in the rectangle and draws nothing. DT_NOPREFIX matches the
    // SS_NOPREFIX of the text control, so an ampersand is measured as the character it is shown
    // as.
    DrawText(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ReleaseDC(HWND(), dc);
    return TextSize{r.right - r.left, r.bottom - r.top};
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    const LONG base = GetDialogBaseUnits();
    // Both are divisors in the unit conversions, hence the floor of 1.
    const Units u{std::max<int>(1, LOWORD(base)), std::max<int>(1, HIWORD(base))};
    const std::vector<ButtonLabel> buttons = buttons_for(flags);

    Box box;
    box.icon = icon_for(flags);
    for (const ButtonLabel& b : buttons) box.has_cancel = box.has_cancel || b.id == IDCANCEL;
    if (buttons.size() == 1) box.only_button = buttons.front().id;

    // Layout in dialog units: icon at the left, text beside it, the buttons centred below.
    constexpr int kMargin = 8;
    constexpr int kIconUnits = 20;
    constexpr int kButtonW = 40;
    constexpr int kButtonH = 14;
    constexpr int kButtonGap = 6;
    // The wrapping limit is 60 base widths, which is 240 dialog units.
    const TextSize pixels = measure_text(text ? text : "", 60 * u.x);
    const int text_w = std::max(to_units_x(pixels.width, u), 1);
    // Empty text still gets a control one unit wide and one base line (8 units) high.
    const int text_h = std::max(to_units_y(pixels.height, u), 8);
    const int text_x = kMargin + (box.icon ? kIconUnits + kMargin : 0);
    const int buttons_w = static_cast<int>(buttons.size()) * kButtonW +
                          (static_cast<int>(buttons.size()) - 1) * kButtonGap;
    const int body_h = std::max(text_h, box.icon ? kIconUnits : 0);
    // The wider row decides. An icon and 30 units of text need 36 + 30 + 8 = 74, but OK and Cancel
    // need 86 + 16 = 102, so the box is 102 wide.
    const int width = std::max(text_x + text_w + kMargin, buttons_w + 2 * kMargin);
    const int height = kMargin + body_h + kMargin + kButtonH + kMargin;

    std::vector<DialogControlResource> controls;
    if (box.icon) {
        controls.push_back(
            {kIconId, "static", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIconUnits, kIconUnits, ""});
    }
    // Text shorter than the icon is centred against it: 8 units in a body of 20 start at 8 + 6 =
    // 14.
    const int text_y = kMargin + (body_h - text_h) / 2;
    controls.push_back({kTextId, "static", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                        static_cast<std::int16_t>(text_x), static_cast<std::int16_t>(text_y),
                        static_cast<std::int16_t>(text_w), static_cast<std::int16_t>(text_h), text ? text : ""});
    // The field is a zero-based index, limited to the last button: 0x0200 with only Yes and No
    // makes No the default.
    const int default_index = std::min<int>(static_cast<int>(buttons.size()) - 1, (flags & kDefaultMask) >> 8);
    int x = (width - buttons_w) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = static_cast<int>(i) == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        controls.push_back({static_cast<std::int16_t>(buttons[i].id), "button",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(height - kMargin - kButtonH), kButtonW, kButtonH,
                            buttons[i].text});
        x += kButtonW + kButtonGap;
    }

    // Centred on the screen.
    HDC screen = GetDC(HWND());
    const int screen_w = GetDeviceCaps(screen, HORZRES);
    const int screen_h = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(HWND(), screen);
    // A box larger than the screen starts at 0 instead of a negative position.
    const int x_units = std::max(0, to_units_x(screen_w, u) - width) / 2;
    const int y_units = std::max(0, to_units_y(screen_h, u) - height) / 2;

    DialogResource resource{};
    // DS_ABSALIGN makes x and y screen coordinates; without it the centred position would be taken
    // relative to the owner.
    resource.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN |
                     ((flags & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    resource.x = static_cast<std::int16_t>(x_units);
    resource.y = static_cast<std::int16_t>(y_units);
    resource.cx = static_cast<std::int16_t>(width);
    resource.cy = static_cast<std::int16_t>(height);
    resource.caption = caption ? caption : "Error";
    resource.controls = controls;
    MessageBeep(flags & kIconMask);
    return win16::dialogs::run_modal_template(HINSTANCE(), resource, "", owner, message_box_proc,
                                              reinterpret_cast<LPARAM>(&box));
}
