// The `dialogs` part of the state report: every open dialog with its controls, as a person
// sees them (a password box shows its stars, never its text).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "host/headless/json_writer.h"
#include "host/headless/state_report.h"
#include "win16/inspect.h"
#include "win16/messages.h"
#include "win16/styles.h"
#include "win16/user.h"

namespace win16::headless {

namespace {

// Compares without regard to case, as Windows does for class names. Passing both end iterators
// makes a difference in length a mismatch. The casts matter because tolower is undefined for
// negative char values.
bool same_class(const std::string& name, std::string_view wanted) {
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Where the dialog's top-level window stands in the z-order (0 the top). A modeless dialog
// inside the main window stands where the main window stands.
std::size_t z_position(HWND dialog, const std::vector<inspect::WindowInfo>& top_level) {
    HWND top = dialog;
    // Climbs from parent to parent and stops at a window that has none, or that can no longer be
    // looked up.
    for (auto info = inspect::window(top); info && info->parent; info = inspect::window(top)) {
        top = info->parent;
    }
    for (std::size_t i = 0; i < top_level.size(); ++i) {
        if (top_level[i].hwnd == top) {
            return i;
        }
    }
    // A window missing from the list ranks behind all that are in it.
    return top_level.size();
}

std::string text_of(HWND hwnd) {
    const auto length = static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
    // A negative length counts as 0, and one more byte leaves room for the terminator.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    // The text may be shorter than the announced length, so the string is cut at the first null
    // byte.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// The low four bits hold the button's kind as a number, not as flags, so they are compared as a
// whole. Other kinds, such as push buttons, have no check state to report.
bool checkable(DWORD style) {
    switch (style & 0x0F) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON: return true;
        default: return false;
    }
}

void write_list_items(JsonWriter& json, HWND list) {
    json.key("items").begin_array();
    // The result is read as a signed 16-bit number, so an LB_ERR of 0xFFFF becomes -1 and the loop
    // does not run.
    const auto count = static_cast<std::int16_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<std::int16_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        std::string text(static_cast<std::size_t>(std::max<int>(length, 0)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::char_traits<char>::length(text.c_str()));
        json.value(text);
    }
    json.end_array();
    const auto selection = static_cast<std::int16_t>(SendMessage(list, LB_GETCURSEL, 0, 0));
    json.key("selection").value(static_cast<int>(selection));  // LB_ERR (-1): none
}

// "checked" is written for every control, as null where it does not apply, while "items" and
// "selection" appear only for list boxes.
void write_control(JsonWriter& json, const inspect::WindowInfo& control) {
    const bool button = same_class(control.class_name, "button");
    std::string text = text_of(control.hwnd);
    // The class is tested as well because the same style bit means something else for other
    // classes. The length survives: five characters become five stars.
    if (same_class(control.class_name, "edit") && (control.style & ES_PASSWORD) != 0) {
        text.assign(text.size(), '*');
    }
    // Ids are 16-bit: the -1 of a control that nothing addresses reads as -1.
    json.begin_object()
        .key("id")
        .value(static_cast<int>(static_cast<std::int16_t>(control.id)))
        .key("class")
        .value(control.class_name)
        .key("text")
        .value(text);
    json.key("checked");
    if (button && checkable(control.style)) {
        // Any nonzero state counts as checked, including the third, greyed state of a 3-state box.
        json.value(SendMessage(control.hwnd, BM_GETCHECK, 0, 0) != 0);
    } else {
        json.null();
    }
    json.key("enabled").value(control.enabled).key("visible").value(control.visible);
    if (same_class(control.class_name, "listbox")) {
        write_list_items(json, control.hwnd);
    }
    json.end_object();
}

}  // namespace

void write_dialogs(JsonWriter& json) {
    // Taken once, so that all comparisons of the sort rank against the same list.
    const auto top_level = inspect::top_level_windows();
    // Most recently created first; the z-order of their windows then puts the top first.
    std::vector<inspect::DialogInfo> open = inspect::open_dialogs();
    // The sort must be stable: dialogs inside the same top-level window have equal positions and
    // keep the order of open_dialogs.
    std::stable_sort(open.begin(), open.end(), [&](const inspect::DialogInfo& a, const inspect::DialogInfo& b) {
        return z_position(a.hwnd, top_level) < z_position(b.hwnd, top_level);
    });
    json.key("dialogs").begin_array();
    for (const inspect::DialogInfo& dialog : open) {
        const auto info = inspect::window(dialog.hwnd);
        // Skipped before anything is written for it, so no half-finished object is left in the
        // array.
        if (!info) {
            continue;
        }
        json.begin_object()
            .key("template")
            .value(dialog.template_name)
            .key("caption")
            .value(info->title)
            .key("modal")
            .value(dialog.modal);
        json.key("controls").begin_array();
        for (const inspect::WindowInfo& control : inspect::children(dialog.hwnd)) {
            write_control(json, control);
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
}

}  // namespace win16::headless
