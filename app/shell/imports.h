// The program's imports from the outside libraries, bound at start by the loader.
#pragma once

#include <windows.h>

#include "win16/module.h"

// varnoke ordinal 3: install the activity hook; ordinal 4: remove it.
WORD call_varnoke_install();
WORD call_varnoke_remove();

extern const ModuleImport program_imports[];
extern const std::size_t program_import_count;
