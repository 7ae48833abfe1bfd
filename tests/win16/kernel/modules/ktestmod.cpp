// A small module shared object for the loader tests: entries by ordinal and by name, and
// one that allocates through win16 to show the module shares the program's tables.

#include <windows.h>

#include "win16/module.h"

extern "C" {

int ktestmod_add(int a, int b) { return a + b; }

int ktestmod_seven() { return 7; }

WORD ktestmod_alloc_block(DWORD size) { return GlobalAlloc(GMEM_MOVEABLE, size).value; }

const ModuleExportTable* win16_module_exports() {
    static const ModuleExport entries[] = {
        {1, "KTESTMOD_ADD", WIN16_EXPORT_FN(ktestmod_add)},
        {2, nullptr, WIN16_EXPORT_FN(ktestmod_seven)},
        {5, "ALLOCBLOCK", WIN16_EXPORT_FN(ktestmod_alloc_block)},
    };
    static const ModuleExportTable table = {"KTESTMOD", entries, sizeof entries / sizeof entries[0]};
    return &table;
}
}
