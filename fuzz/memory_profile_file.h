// The WIN.INI that the profile store's fuzz target reads and writes, in memory.
#pragma once

#include <string>

namespace profile_fuzz {

extern std::string win_ini;

}  // namespace profile_fuzz
