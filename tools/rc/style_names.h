// The Windows names a script may use without defining them: window, dialog and control
// styles, and the standard command ids.
#pragma once

#include <optional>
#include <string>

namespace rc {

std::optional<long> builtin_name_value(const std::string& name);

}  // namespace rc
