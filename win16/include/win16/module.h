// Modules as the loader sees them: export tables of the outside libraries and of KERNEL,
// and the program image that the entry point loads (its module name, exports and imports).
#pragma once

#include <cstddef>

#include "win16/types.h"

struct ModuleExport {
    WORD ordinal;
    const char* name;  // may be null for an entry exported by ordinal only
    FARPROC address;
};

struct ModuleExportTable {
    const char* module_name;  // upper case, as LoadLibrary and GetModuleHandle name it
    const ModuleExport* entries;
    std::size_t count;
};

// Every module shared object exports this one C symbol.
#define WIN16_MODULE_EXPORTS_SYMBOL "win16_module_exports"
extern "C" {
using Win16ModuleExportsFn = const ModuleExportTable* (*)();
}

#define WIN16_EXPORT_FN(fn) reinterpret_cast<FARPROC>(&(fn))

// One import of the program: resolved at start by ordinal (name null) or by name.
struct ModuleImport {
    const char* module_name;
    WORD ordinal;
    const char* name;
    FARPROC* slot;
};

struct ResourceTable;  // compiled resources of the program, defined by the resource compiler

using WinMainFn = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// What the executable carries, like the header of a Win16 executable file.
struct ProgramImage {
    const char* module_name;  // "QUILN"
    const char* description;
    const char* file_name;  // "VMR.EXE"
    const ModuleExport* exports;
    std::size_t export_count;
    const ModuleImport* imports;
    std::size_t import_count;
    const ResourceTable* resources;
    WinMainFn win_main;
};
