// What the [windows] LOAD= line of WIN.INI asks to start, as the loader reads it: the
// entries are separated by blanks, an entry in double quotes may hold blanks, and only the
// program itself can be started, named by its DOS path with or without the drive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win16::entry {

struct LoadPlan {
    bool start = false;                // one entry or more names the program: start it once
    std::vector<std::string> refused;  // one message a refused entry, in line order, at most kRefusalsShown
    std::size_t refused_unshown = 0;   // refused entries past those
};

// Enough to see what is wrong with a line; a line of thousands of foreign entries says the
// rest in one more line instead of flooding the session's log at every start.
constexpr std::size_t kRefusalsShown = 20;

// `module_path` is the program's own file in the DOS view: "C:\VMR\VMR.EXE".
[[nodiscard]] LoadPlan plan_load_line(std::string_view line, std::string_view module_path);

}  // namespace win16::entry
