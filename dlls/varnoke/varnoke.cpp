#include "varnoke.h"

#include "win16/module.h"
#include "win16/runtime.h"

namespace {

bool hook_installed = false;

}  // namespace

extern "C" {

// Installing forgets whatever happened before, so the first report covers only input
// made while the hook was in place.
WORD varnoke_install_hook() {
    win16::take_activity();
    hook_installed = true;
    return 1;
}

WORD varnoke_remove_hook() {
    hook_installed = false;
    return 1;
}

// Without a hook there is nothing to report: the caller sees no activity.
WORD varnoke_activity_since_last_call() {
    if (!hook_installed) {
        return 0;
    }
    return win16::take_activity() ? 1 : 0;
}

const ModuleExportTable* win16_module_exports() {
    static const ModuleExport entries[] = {
        {kVarnokeInstallOrdinal, "VARNOKEINSTALL", WIN16_EXPORT_FN(varnoke_install_hook)},
        {kVarnokeRemoveOrdinal, "VARNOKEREMOVE", WIN16_EXPORT_FN(varnoke_remove_hook)},
        {kVarnokeActivityOrdinal, "VARNOKEACTIVITY", WIN16_EXPORT_FN(varnoke_activity_since_last_call)},
    };
    static const ModuleExportTable table = {"VARNOKE", entries, sizeof entries / sizeof entries[0]};
    return &table;
}
}
