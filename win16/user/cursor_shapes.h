// System cursor handles and the names inspection shows for them.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16::user {

HCURSOR system_cursor(WORD id);
std::string cursor_shape_name(HCURSOR cursor);

}  // namespace win16::user
