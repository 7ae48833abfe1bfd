// KERNEL's own exports, reached by the program through GetProcAddress.
#pragma once

#include "win16/module.h"
#include "win16/types.h"

// Non-zero when the task is a DOS application that Windows runs.
extern "C" BOOL ISWINOLDAPTASK(HTASK task);

namespace win16::kernel {
const ModuleExportTable& kernel_export_table();
}
