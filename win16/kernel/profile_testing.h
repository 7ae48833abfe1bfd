// Test-only control of the profile store: makes writes fail the way a full disk or an
// I/O error would, to show that a failed write leaves WIN.INI as it was.
#pragma once

namespace win16::kernel::testing {

enum class ProfileWriteStep { write, flush, rename };

// The next `count` replacements of WIN.INI fail at `step` (0 clears a pending failure).
// A failure at `write` leaves half of the new text in the temporary file first.
void fail_profile_writes(int count, ProfileWriteStep step);

}  // namespace win16::kernel::testing
