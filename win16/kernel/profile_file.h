// WIN.INI on the host: where it lies, reading it, and replacing it whole and atomically
// under a lock shared with every other process that writes it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/change_stamp.h"

namespace win16::kernel {

enum class ProfileRead { ok, missing, failed, too_large };

// A WIN.INI larger than this is read only up to here and never written: a rewrite has to
// hold the whole file, and what lay past the limit would be lost.
constexpr std::size_t kMaxProfileBytes = 16 * 1024 * 1024;

// The host file behind C:\WINDOWS\WIN.INI (found without regard to case; "WIN.INI" when
// there is none yet), or nullopt when no Windows directory is mounted.
std::optional<std::filesystem::path> profile_host_path();

// Reads the whole file. `missing` leaves `text` empty; `failed` (unreadable, a directory)
// too, but tells a writer not to replace what it could not read. `too_large` gives the
// lines that lie wholly within the first kMaxProfileBytes, and says once on standard
// error that the file is not written. `stamp`, when given, receives the change stamp of the
// file that was opened (on ok and too_large).
ProfileRead read_profile_file(const std::filesystem::path& path, std::string& text, ChangeStamp* stamp = nullptr);

// Under an exclusive lock on a lock file beside WIN.INI: reads the file, lets `edit` turn
// its text into the new text (nullopt: nothing to change), and replaces the file through
// a temporary file that is flushed and renamed over it. False when any step fails; the
// old file is then left as it was. Temporary files that writers killed in mid-write left
// behind are removed first: under the lock nobody else can be writing one.
bool update_profile_file(const std::function<std::optional<std::string>(std::string_view)>& edit);

}  // namespace win16::kernel
