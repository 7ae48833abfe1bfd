// The export table the loader finds in sorndec.so.
#include <windows.h>

#include "win16/module.h"

#include "sorndec.h"

namespace {

const ModuleExport kExports[] = {
    // Through a plain function pointer first: the table stores every entry as FARPROC.
    {1, "IMAGE_EXPAND_MEM", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&IMAGE_EXPAND_MEM))},
};

const ModuleExportTable kTable = {"SORNDEC", kExports, sizeof kExports / sizeof kExports[0]};

}  // namespace

extern "C" const ModuleExportTable* win16_module_exports() { return &kTable; }
