// The program's image with a stand-in activity hook, for tests that load the program's
// imports without its real modules.
#pragma once

#include <windows.h>

#include "shell/imports.h"
#include "win16/module.h"

namespace app_test {

inline WORD stand_in_hook() { return 1; }

inline const ModuleExport kStandInHookExports[] = {
    {3, nullptr, WIN16_EXPORT_FN(stand_in_hook)},
    {4, nullptr, WIN16_EXPORT_FN(stand_in_hook)},
};
inline const ModuleExportTable kStandInHook{"VARNOKE", kStandInHookExports, 2};

inline const ProgramImage kTestProgram{"QUILN", "", "VMR.EXE", nullptr, 0, program_imports, program_import_count,
                                       nullptr, nullptr};

}  // namespace app_test
