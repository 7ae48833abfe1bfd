// What the headless host and tests can see of the dialog manager's records.
#include "user/dialogs/dialog_state.h"
#include "win16/inspect.h"

namespace win16::inspect {

std::vector<DialogInfo> open_dialogs() {
    std::vector<DialogInfo> out;
    for (const HWND hwnd : dialogs::open_dialogs()) {
        if (const dialogs::Dialog* record = dialogs::find_dialog(hwnd)) {
            out.push_back(DialogInfo{hwnd, record->template_name, record->modal});
        }
    }
    return out;
}

}  // namespace win16::inspect
