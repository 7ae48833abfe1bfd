// vmr --load: what Windows did at its start with the LOAD line of WIN.INI, for the desktop's
// start-up. The program is started, minimised, once when the line names it; every other
// entry is refused in a line on standard error.
#pragma once

#include <filesystem>
#include <string>

#include "host/entry/options.h"

namespace win16::entry {

// Reads the line from WIN.INI in `windows_dir` and starts this executable again with the
// host options it was given, the Windows directory made absolute and --show=minimized.
// `file_name` is the program's file in C:\VMR\ ("VMR.EXE"). Returns the exit code: 0 when
// everything the line names was started (or nothing was named), 1 when a start failed or
// WIN.INI could not be read.
[[nodiscard]] int run_loader(const std::string& name, const Options& options, const std::filesystem::path& windows_dir,
                             const std::string& file_name);

}  // namespace win16::entry
