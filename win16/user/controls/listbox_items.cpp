/*
 * Stores the list items in a vector and keeps the selection on the same item as others come and
 * go. Adding or removing before the selected item shifts its index, and deleting it leaves -1.
 * Sorted insertion and prefix search share compare_without_case, so both treat case alike.
 */
#include "user/controls/listbox_items.h"

#include <algorithm>

namespace win16::controls {

namespace {

// The C locale's upper case, without a library call per character.
int upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Going through unsigned char makes bytes from 0x80 up positive, so they sort after ASCII.
    return u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u;
}

}  // namespace

int compare_without_case(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = upper(a[i]);
        const int cb = upper(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When one text begins with the other, the shorter comes first: "AB" before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListItems::add(const std::string& text, bool sorted) {
    // Keeps counts within the signed 16-bit range that the list box messages use for indexes.
    if (count() >= kMaxItems) return -1;
    std::size_t at = items_.size();
    if (sorted) {
        // After any equal items, so that equal texts keep the order they came in. A search
        // in halves: a directory's thousand names go in without a thousand scans.
        const auto after = std::upper_bound(
            items_.begin(), items_.end(), text,
            [](const std::string& t, const ListItem& item) { return compare_without_case(t, item.text) < 0; });
        at = static_cast<std::size_t>(after - items_.begin());
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ListItem{text, 0});
    const int index = static_cast<int>(at);
    // An item placed at or before the selected one pushes it down by one. No selection is -1,
    // which is below every index and stays put.
    if (selection >= index) ++selection;
    return index;
}

int ListItems::insert(int index, const std::string& text) {
    if (count() >= kMaxItems) return -1;
    if (index == -1) index = count();
    if (index < 0 || index > count()) return -1;
    items_.insert(items_.begin() + index, ListItem{text, 0});
    if (selection >= index) ++selection;
    return index;
}

int ListItems::erase(int index) {
    if (!valid(index)) return -1;
    items_.erase(items_.begin() + index);
    if (selection == index)
        selection = -1;
    else if (selection > index)
        --selection;
    return count();
}

void ListItems::clear() {
    items_.clear();
    selection = -1;
}

int ListItems::find_prefix(int after, const std::string& prefix) const {
    const int n = count();
    for (int step = 1; step <= n; ++step) {
        // Visits each item once and `after` itself last: with 5 items and after 3 the order is 4,
        // 0, 1, 2, 3. An empty list never enters the loop, so n is never 0 here.
        const int i = ((after < 0 ? -1 : after) + step) % n;
        const std::string& text = items_[static_cast<std::size_t>(i)].text;
        if (text.size() >= prefix.size() && compare_without_case(text.substr(0, prefix.size()), prefix) == 0) return i;
    }
    return -1;
}

}  // namespace win16::controls
