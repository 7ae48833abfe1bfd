// Library modules: in process when a module of that name is registered, else the shared
// object <lower-case name>.so in the folder of the program's modules (never the photos folder
// C:\VMR\), found through its export table.

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kernel/libraries.h"
#include "kernel/module_table.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

std::vector<const ModuleExportTable*> registered_tables;

// LoadLibrary's error results, as Windows 3.1 numbered them.
constexpr WORD kFileNotFound = 2;
constexpr WORD kInvalidModule = 11;

const ModuleExportTable* registered_table(const std::string& name) {
    for (const ModuleExportTable* table : registered_tables) {
        if (kernel::module_name_of(table->module_name) == name) return table;
    }
    return nullptr;
}

std::filesystem::path shared_object_path(const std::string& name) {
    std::string file = name;
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return module_dir() / (file + ".so");
}

HINSTANCE fail(WORD code, std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return HINSTANCE(code);
}

HINSTANCE open_shared_object(const std::string& name, std::string* why) {
    // An absolute path, so the dynamic loader never searches its own path for a module.
    const std::filesystem::path path = shared_object_path(name);
    if (!path.is_absolute()) return fail(kFileNotFound, why, "the folder of the program's modules is unknown");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return fail(kFileNotFound, why, path.string() + " does not exist");
    }
    void* object = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!object) return fail(kInvalidModule, why, dlerror());

    const auto exports = reinterpret_cast<Win16ModuleExportsFn>(dlsym(object, WIN16_MODULE_EXPORTS_SYMBOL));
    const ModuleExportTable* table = exports ? exports() : nullptr;
    if (!table || !table->module_name || kernel::module_name_of(table->module_name) != name) {
        dlclose(object);
        return fail(kInvalidModule, why,
                    path.string() + (table ? " exports the table of another module"
                                           : " has no " WIN16_MODULE_EXPORTS_SYMBOL " export table"));
    }
    const HINSTANCE handle = kernel::add_module(kernel::ModuleRecord{
        name, "C:\\VMR\\" + name + ".DLL", table->entries, table->count, kernel::ModuleKind::library, object, 1});
    if (!handle) {
        dlclose(object);
        return fail(kInvalidModule, why, "too many modules are loaded");
    }
    return handle;
}

}  // namespace

void register_module(const ModuleExportTable* table) {
    if (!table || !table->module_name) return;
    unregister_module(table->module_name);
    registered_tables.push_back(table);
}

// A module already loaded from the table stays loaded until it is freed.
void unregister_module(const char* module_name) {
    if (!module_name) return;
    const std::string name = kernel::module_name_of(module_name);
    std::erase_if(registered_tables,
                  [&](const ModuleExportTable* table) { return kernel::module_name_of(table->module_name) == name; });
}

HINSTANCE kernel::load_library(const char* module_name, std::string* why) {
    if (!module_name || !*module_name) return fail(kFileNotFound, why, "no module name given");
    const std::string name = module_name_of(module_name);

    // A module already loaded is shared and counted once more, as Windows did.
    const HINSTANCE loaded = find_module_by_name(name);
    if (ModuleRecord* record = find_module(loaded)) {
        if (record->kind == ModuleKind::library) ++record->usage;
        return loaded;
    }
    if (const ModuleExportTable* table = registered_table(name)) {
        const HINSTANCE handle = add_module(ModuleRecord{name, "C:\\VMR\\" + name + ".DLL", table->entries,
                                                         table->count, ModuleKind::library, nullptr, 1});
        return handle ? handle : fail(kInvalidModule, why, "too many modules are loaded");
    }
    return open_shared_object(name, why);
}

}  // namespace win16

// A failure is a value below HINSTANCE_ERROR (2: no such file, 11: not a valid module),
// never 0: test it with `module < HINSTANCE_ERROR`.
HINSTANCE LoadLibrary(LPCSTR module_name) { return win16::kernel::load_library(module_name, nullptr); }

void FreeLibrary(HINSTANCE module) {
    using namespace win16::kernel;
    ModuleRecord* record = find_module(module);
    if (!record || record->kind != ModuleKind::library) return;
    if (--record->usage > 0) return;
    void* object = record->shared_object;
    remove_module(module);
    if (object) dlclose(object);
}

// By ordinal (MAKEINTRESOURCE) or by name; exported names are upper case, and a name is
// found whatever case it is asked for in.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name_or_ordinal) {
    using namespace win16::kernel;
    const ModuleRecord* record = find_module(module);
    if (!record || !name_or_ordinal) return nullptr;
    const ModuleExport* begin = record->exports;
    const ModuleExport* end = begin + record->export_count;
    const ModuleExport* found = nullptr;
    if (IS_INTRESOURCE(name_or_ordinal)) {
        const WORD ordinal = LOWORD(reinterpret_cast<std::uintptr_t>(name_or_ordinal));
        found = std::find_if(begin, end, [&](const ModuleExport& e) { return e.ordinal == ordinal; });
    } else {
        found = std::find_if(begin, end,
                             [&](const ModuleExport& e) { return e.name && strcasecmp(e.name, name_or_ordinal) == 0; });
    }
    return found != end ? found->address : nullptr;
}

HMODULE GetModuleHandle(LPCSTR module_name) {
    if (!module_name) return nullptr;
    return win16::kernel::find_module_by_name(win16::kernel::module_name_of(module_name));
}

int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size) {
    const win16::kernel::ModuleRecord* record = win16::kernel::find_module(module);
    if (!record || !buffer || size <= 0) return 0;
    lstrcpyn(buffer, record->dos_file_name.c_str(), size);
    return lstrlen(buffer);
}
