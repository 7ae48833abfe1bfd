// The table behind HFILE: small integers for open host file descriptors, as DOS gave.
#pragma once

#include <optional>

#include "win16/types.h"

namespace win16::kernel {

// Takes ownership of `fd`; nullopt (and `fd` closed) when the table is full.
std::optional<HFILE> add_file_handle(int fd);
// The descriptor behind a handle, or nullopt for a handle that is not open.
std::optional<int> file_descriptor(HFILE file);
// Closes the descriptor and frees the handle; false for a handle that is not open.
bool close_file_handle(HFILE file);

}  // namespace win16::kernel
