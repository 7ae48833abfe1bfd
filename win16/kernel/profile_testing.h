// Test-only control of the profile store: makes writes fail the way a full disk or an
// I/O error would, to show that a failed write leaves WIN.INI as it was; counts its reads.
#pragma once

#include <cstdint>

namespace win16::kernel::testing {

enum class ProfileWriteStep { write, flush, rename };

// The next `count` replacements of WIN.INI fail at `step` (0 clears a pending failure).
// A failure at `write` leaves half of the new text in the temporary file first.
void fail_profile_writes(int count, ProfileWriteStep step);

// How many times WIN.INI has been read, by readers and writers, since the process started.
std::uint64_t profile_file_reads();

}  // namespace win16::kernel::testing
