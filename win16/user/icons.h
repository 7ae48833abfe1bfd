// Icons: the program's icon resources and the system's own, drawn through their masks.
#pragma once

#include "win16/resources.h"
#include "win16/types.h"

namespace win16::icons {

// The icon behind a handle, or nullptr for a system icon or a bad handle.
const IconResource* resource_of(HICON icon);

}  // namespace win16::icons
