// The program's image with a stand-in activity hook and transition library, for tests that
// load the program's imports without its real modules.
#pragma once

#include <windows.h>

#include "shell/imports.h"
#include "win16/module.h"

namespace app_test {

inline WORD stand_in_hook() { return 1; }

// Ordinal 5: a test sets hook_activity for the next ask to report; every ask is counted.
inline WORD hook_activity = 0;
inline int hook_activity_asks = 0;
inline WORD stand_in_hook_activity() {
    ++hook_activity_asks;
    const WORD reported = hook_activity;
    hook_activity = 0;
    return reported;
}

inline const ModuleExport kStandInHookExports[] = {
    {3, nullptr, WIN16_EXPORT_FN(stand_in_hook)},
    {4, nullptr, WIN16_EXPORT_FN(stand_in_hook)},
    {5, nullptr, WIN16_EXPORT_FN(stand_in_hook_activity)},
};
inline const ModuleExportTable kStandInHook{"VARNOKE", kStandInHookExports, 3};

// Draws every transition at once, as a plain BitBlt, and reports it undisturbed.
inline WORD stand_in_transition(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                                HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD, WORD, WORD,
                                WORD, WORD, WORD, DWORD, HGLOBAL) {
    return BitBlt(dest, x, y, width, height, source, source_x, source_y, rop) ? 1 : 0;
}
inline WORD stand_in_transition_status() { return 1; }

inline const ModuleExport kStandInTransitionExports[] = {
    {2, nullptr, WIN16_EXPORT_FN(stand_in_transition)},
    {3, nullptr, WIN16_EXPORT_FN(stand_in_transition_status)},
};
inline const ModuleExportTable kStandInTransitions{"DRAVELT", kStandInTransitionExports, 2};

inline const ProgramImage kTestProgram{"QUILN", "",     "VMR.EXE", nullptr, 0, program_imports, program_import_count,
                                       nullptr, nullptr};

}  // namespace app_test
