// 16-bit handles for one kind of thing. Values move on through the range, so a stale
// handle does not name a new thing until the whole range has been used; 0 is never given.
#pragma once

#include <unordered_map>

#include "win16/types.h"

namespace win16 {

template <class T>
class HandleTable {
public:
    explicit HandleTable(WORD first) : first_(first), next_(first) {}

    T* find(WORD handle) {
        const auto it = items_.find(handle);
        return it == items_.end() ? nullptr : &it->second;
    }
    // Elements keep their address while others come and go.
    WORD add(T item) {
        for (;;) {
            const WORD handle = next_;
            next_ = next_ == 0xFFFF ? first_ : static_cast<WORD>(next_ + 1);
            if (!items_.contains(handle)) {
                items_.emplace(handle, std::move(item));
                return handle;
            }
        }
    }
    // For handles below `first`, fixed in advance.
    void add_at(WORD handle, T item) { items_.emplace(handle, std::move(item)); }
    void erase(WORD handle) { items_.erase(handle); }
    std::size_t size() const { return items_.size(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::unordered_map<WORD, T> items_;
    WORD first_;
    WORD next_;
};

}  // namespace win16
