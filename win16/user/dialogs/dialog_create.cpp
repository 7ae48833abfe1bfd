#include "user/dialogs/dialog_create.h"

#include <algorithm>

#include "user/dialogs/dialog_navigation.h"
#include "user/dialogs/dialog_state.h"

namespace win16::dialogs {

namespace {

struct Units {
    int x;
    int y;
};

Units base_units() {
    const LONG units = GetDialogBaseUnits();
    return Units{LOWORD(units), HIWORD(units)};
}

int to_pixels_x(int n, Units u) { return n * u.x / 4; }
int to_pixels_y(int n, Units u) { return n * u.y / 8; }

// The first BS_DEFPUSHBUTTON of the template is the dialog's default button.
WORD default_button_id(const DialogResource& resource) {
    for (const DialogControlResource& c : resource.controls) {
        if (std::string_view(c.class_name) == "button" && (c.style & 0x0F) == BS_DEFPUSHBUTTON) {
            return static_cast<WORD>(c.id);
        }
    }
    return 0;
}

// Sizes the window so that its client area is exactly the template's size, whatever frame
// the window manager gives it. A pop-up dialog stays where it was placed (MoveWindow takes a
// pop-up's position on the screen), moved only as far as it takes to stay on the screen; a
// child dialog's position is in its parent's client area.
void fit_client_area(HWND dialog, bool child, int client_w, int client_h) {
    RECT outer;
    RECT client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    const int w = (outer.right - outer.left) - client.right + client_w;
    const int h = (outer.bottom - outer.top) - client.bottom + client_h;
    POINT origin{outer.left, outer.top};
    if (child) {
        ScreenToClient(GetParent(dialog), &origin);
    } else {
        origin.x = static_cast<std::int16_t>(std::max(0, std::min<int>(origin.x, GetSystemMetrics(SM_CXSCREEN) - w)));
        origin.y = static_cast<std::int16_t>(std::max(0, std::min<int>(origin.y, GetSystemMetrics(SM_CYSCREEN) - h)));
    }
    MoveWindow(dialog, origin.x, origin.y, w, h, FALSE);
}

bool create_controls(HWND dialog, HINSTANCE instance, const DialogResource& resource, Units u) {
    for (const DialogControlResource& c : resource.controls) {
        const HWND control = CreateWindow(c.class_name, c.text ? c.text : "", c.style | WS_CHILD, to_pixels_x(c.x, u),
                                          to_pixels_y(c.y, u), to_pixels_x(c.cx, u), to_pixels_y(c.cy, u), dialog,
                                          HMENU(static_cast<WORD>(c.id)), instance, nullptr);
        if (!control) return false;
    }
    return true;
}

}  // namespace

HWND create_from_template(HINSTANCE instance, const DialogResource& resource, const char* template_name, HWND parent,
                          DLGPROC proc, bool modal, LPARAM init_param) {
    const Units u = base_units();
    const int client_w = to_pixels_x(resource.cx, u);
    const int client_h = to_pixels_y(resource.cy, u);
    int x = to_pixels_x(resource.x, u);
    int y = to_pixels_y(resource.y, u);
    const bool child = (resource.style & WS_CHILD) != 0;
    if (!child && parent && !(resource.style & DS_ABSALIGN)) {
        // A pop-up dialog is placed relative to its owner's client area.
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        x += origin.x;
        y += origin.y;
    }

    Dialog record;
    record.proc = proc;
    record.template_name = template_name ? template_name : "";
    record.modal = modal;
    record.default_id = default_button_id(resource);
    expect_dialog(record);

    const DWORD ex_style = (resource.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    const DWORD style = resource.style & ~WS_VISIBLE;
    const HWND dialog = CreateWindowEx(ex_style, kDialogClass, resource.caption ? resource.caption : "", style, x, y,
                                       client_w, client_h, parent, HMENU(), instance, nullptr);
    if (!dialog) {
        cancel_expected_dialog();
        return HWND();
    }
    fit_client_area(dialog, child, client_w, client_h);
    if (!create_controls(dialog, instance, resource, u)) {
        DestroyWindow(dialog);
        return HWND();
    }

    // TRUE from WM_INITDIALOG asks for the focus on the first tab stop; FALSE means the
    // procedure placed it. Either way the dialog gives it back there when it is activated.
    const HWND first = first_tab_item(dialog);
    const bool wants_default_focus = SendMessage(dialog, WM_INITDIALOG, first.value, init_param) != 0;
    Dialog* d = find_dialog(dialog);
    if (!d) return HWND();
    if (wants_default_focus) {
        d->saved_focus = first;
        if (first) set_dialog_focus(dialog, first);
    } else if (IsChild(dialog, GetFocus())) {
        d->saved_focus = GetFocus();
    }
    if (resource.style & WS_VISIBLE) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

}  // namespace win16::dialogs
