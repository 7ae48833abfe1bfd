// Writes a parsed script as C++ source: constant tables of the types in win16/resources.h,
// ending in one `extern const ResourceTable <symbol>` that the program image points at.
#pragma once

#include <string>

#include "script.h"

namespace rc {

std::string emit_cpp(const Script& script, const std::string& symbol, const std::string& source_name);

}  // namespace rc
