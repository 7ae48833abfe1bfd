// The `dialogs` part of the state report.
#include <string>
#include <vector>

#include "host/headless/json_writer.h"
#include "host/headless/state_report.h"
#include "win16/inspect.h"
#include "win16/messages.h"
#include "win16/user.h"

namespace win16::headless {

namespace {

// The window class Windows gives every dialog box.
constexpr std::string_view kDialogClass = "#32770";

bool same_class(const std::string& name, std::string_view wanted) {
    if (name.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    return true;
}

// Dialogs are top-level (modal ones, the About box) or children (a modeless dialog inside
// the main window): both count, the top of the z-order first.
void collect_dialogs(const std::vector<inspect::WindowInfo>& windows, std::vector<inspect::WindowInfo>& found) {
    for (const inspect::WindowInfo& window : windows) {
        if (same_class(window.class_name, kDialogClass)) {
            found.push_back(window);
        }
        collect_dialogs(inspect::children(window.hwnd), found);
    }
}

void write_list_items(JsonWriter& json, HWND list) {
    json.key("items").begin_array();
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::char_traits<char>::length(text.c_str()));
        json.value(text);
    }
    json.end_array();
    const auto selection = static_cast<std::int16_t>(SendMessage(list, LB_GETCURSEL, 0, 0));
    json.key("selection").value(static_cast<int>(selection));  // LB_ERR (-1) when none
}

void write_control(JsonWriter& json, const inspect::WindowInfo& control) {
    json.begin_object()
        .key("id").value(control.id)
        .key("class").value(control.class_name)
        .key("text").value(control.title);
    json.key("checked");
    if (same_class(control.class_name, "button")) {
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
    std::vector<inspect::WindowInfo> dialogs;
    collect_dialogs(inspect::top_level_windows(), dialogs);
    json.key("dialogs").begin_array();
    for (const inspect::WindowInfo& dialog : dialogs) {
        json.begin_object();
        // The template name and modality are known only to the dialog manager, which does
        // not report them yet: null says "not known", never a guess.
        json.key("template").null();
        json.key("caption").value(dialog.title);
        json.key("modal").null();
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
