// The items of a list box and the rules that keep them: sorted insertion without regard to
// case, item data, and the one selection.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace win16::controls {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

class ListItems {
public:
    static constexpr int kMaxItems = 32767;

    // Returns the new item's index, or -1 when the list is full.
    int add(const std::string& text, bool sorted);
    int insert(int index, const std::string& text);  // -1 appends
    int erase(int index);                            // remaining count, or -1
    void clear();

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const ListItem& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    ListItem& at(int index) { return items_[static_cast<std::size_t>(index)]; }
    // First item after `after` (wrapping) whose text starts with `prefix`, any case; -1 if none.
    int find_prefix(int after, const std::string& prefix) const;

    int selection = -1;

private:
    std::vector<ListItem> items_;
};

// Compares as the list box sorts: without regard to case.
int compare_without_case(const std::string& a, const std::string& b);

}  // namespace win16::controls
