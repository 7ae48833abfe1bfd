/*
 * Maps small integer handles to host descriptors through one process-wide vector. Adding a
 * descriptor fills the lowest free slot or grows the vector, lookups go through slot_of, and
 * closing marks the slot free without shrinking it.
 */
#include "kernel/file_handles.h"

#include <unistd.h>

#include <vector>

namespace win16::kernel {
namespace {

// DOS kept 0 to 4 for the standard devices, so files began at 5.
constexpr int kFirstHandle = 5;
// With 250 slots the handles run from 5 to 254.
constexpr int kMaxOpenFiles = 250;

std::vector<int>& descriptors() {
    static std::vector<int> table;  // index + kFirstHandle is the handle; -1 is free
    return table;
}

// Gives nullopt for handles below 5, past the table's end or already closed, so callers may index
// with the result unchecked.
std::optional<std::size_t> slot_of(HFILE file) {
    const int index = file - kFirstHandle;
    if (index < 0 || static_cast<std::size_t>(index) >= descriptors().size()) return std::nullopt;
    if (descriptors()[static_cast<std::size_t>(index)] < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

}  // namespace

std::optional<HFILE> add_file_handle(int fd) {
    std::vector<int>& table = descriptors();
    std::size_t slot = 0;
    while (slot < table.size() && table[slot] >= 0) ++slot;
    if (slot == table.size()) {
        if (table.size() >= kMaxOpenFiles) {
            ::close(fd);
            return std::nullopt;
        }
        table.push_back(-1);
    }
    table[slot] = fd;
    return static_cast<HFILE>(slot + kFirstHandle);
}

std::optional<int> file_descriptor(HFILE file) {
    const std::optional<std::size_t> slot = slot_of(file);
    if (!slot) return std::nullopt;
    return descriptors()[*slot];
}

bool close_file_handle(HFILE file) {
    const std::optional<std::size_t> slot = slot_of(file);
    if (!slot) return false;
    const int fd = descriptors()[*slot];
    // Freed before the close, so the handle is gone even when close reports an error.
    descriptors()[*slot] = -1;
    return ::close(fd) == 0;
}

}  // namespace win16::kernel
