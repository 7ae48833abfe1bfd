// Loading a library module with the reason for a failure, for the program loader.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16::kernel {

// As LoadLibrary, and on failure (a result below HINSTANCE_ERROR) `why` tells the reason.
HINSTANCE load_library(const char* module_name, std::string* why);

}  // namespace win16::kernel
