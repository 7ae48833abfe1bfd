// The text of WIN.INI for the profile readers: read once and kept while the file's change
// stamp stays the same and settled, so that the dozen reads of a start-up read the file
// once, while a change another program makes shows at the next read.
#pragma once

#include <memory>
#include <string>

namespace win16::kernel {

// The text as it is now: empty when there is no WIN.INI or it cannot be read; only its
// whole lines within the size limit when it is larger (see read_profile_file).
std::shared_ptr<const std::string> profile_text();

// Drops the kept text (new mounts).
void forget_profile_text();

}  // namespace win16::kernel
