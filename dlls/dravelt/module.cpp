// The export table the loader finds in dravelt.so.
#include <windows.h>

#include "win16/module.h"

#include "dravelt.h"

namespace {

const ModuleExport kExports[] = {
    {kDraveltTransitionOrdinal, "TRANSITIONBLT", WIN16_EXPORT_FN(dravelt_transition_blt)},
    {kDraveltStatusOrdinal, "TRANSITIONSTATUS", WIN16_EXPORT_FN(dravelt_last_status)},
};

// The count comes from the array itself, so a new export needs only its row above.
const ModuleExportTable kTable = {"DRAVELT", kExports, sizeof kExports / sizeof kExports[0]};

}  // namespace

// C linkage keeps the symbol's name unmangled for lookup.
extern "C" const ModuleExportTable* win16_module_exports() { return &kTable; }
