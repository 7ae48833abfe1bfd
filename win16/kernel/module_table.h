// The loaded modules: KERNEL, the program's module and the libraries, each behind a
// 16-bit handle that is also its instance handle.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win16/module.h"
#include "win16/types.h"

namespace win16::kernel {

enum class ModuleKind { builtin, program, library };

struct ModuleRecord {
    std::string name;           // upper case: "SORNDEC"
    std::string dos_file_name;  // "C:\VMR\SORNDEC.DLL"
    const ModuleExport* exports = nullptr;
    std::size_t export_count = 0;
    ModuleKind kind = ModuleKind::library;
    void* shared_object = nullptr;  // dlopen handle, or null for a module in process
    int usage = 0;                  // LoadLibrary count of a library
};

// The module name a LoadLibrary or GetModuleHandle argument stands for: the last path
// component without its extension, in upper case ("C:\VMR\sorndec.dll" -> "SORNDEC").
std::string module_name_of(std::string_view argument);

// Adds a record and returns its handle, or a null handle when every slot is taken.
HINSTANCE add_module(ModuleRecord record);
void remove_module(HINSTANCE handle);
ModuleRecord* find_module(HINSTANCE handle);
HINSTANCE find_module_by_name(std::string_view upper_name);

}  // namespace win16::kernel
