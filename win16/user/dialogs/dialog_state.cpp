/*
 * Keeps the records of open dialogs, keyed by window handle. A record is parked before the window
 * is created, moves into the map at the window's first message, and is dropped at WM_NCDESTROY, or
 * cancelled if creation fails. There is one parking place, so a second parked record replaces the
 * first.
 */
#include "user/dialogs/dialog_state.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace win16::dialogs {

namespace {

std::map<WORD, Dialog> dialogs;
std::vector<HWND> creation_order;
std::optional<Dialog> pending;

}  // namespace

Dialog* find_dialog(HWND hwnd) {
    auto it = dialogs.find(hwnd.value);
    return it == dialogs.end() ? nullptr : &it->second;
}

Dialog* claim_dialog(HWND hwnd) {
    if (Dialog* known = find_dialog(hwnd)) return known;
    // The first message of a dialog being created claims the record made for it.
    if (pending && hwnd) {
        // Map entries stay put as others come and go, so this pointer holds until forget_dialog.
        Dialog& claimed = dialogs[hwnd.value] = *pending;
        pending.reset();
        creation_order.push_back(hwnd);
        return &claimed;
    }
    return nullptr;
}

void expect_dialog(const Dialog& dialog) { pending = dialog; }

void cancel_expected_dialog() { pending.reset(); }

void forget_dialog(HWND hwnd) {
    dialogs.erase(hwnd.value);
    creation_order.erase(std::remove(creation_order.begin(), creation_order.end(), hwnd), creation_order.end());
}

bool is_dialog(HWND hwnd) { return dialogs.count(hwnd.value) != 0; }

std::vector<HWND> open_dialogs() { return std::vector<HWND>(creation_order.rbegin(), creation_order.rend()); }

}  // namespace win16::dialogs
