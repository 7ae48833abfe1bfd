// Starting the program as the Windows loader did: its module joins the table, every
// module it imports from is loaded, and every import is bound before WinMain runs.

#include <string>
#include <vector>

#include "kernel/libraries.h"
#include "kernel/module_table.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

struct LoadedProgram {
    const ProgramImage* image = nullptr;
    HINSTANCE instance;
    std::vector<HINSTANCE> libraries;  // one reference each, held while the program runs
};

LoadedProgram program;

void release(LoadedProgram& loaded) {
    for (HINSTANCE library : loaded.libraries) FreeLibrary(library);
    kernel::remove_module(loaded.instance);
    loaded = LoadedProgram{};
}

std::string describe_entry(const ModuleImport& import) {
    return import.name ? std::string(import.name) : "ordinal " + std::to_string(import.ordinal);
}

// The library for one import, loaded once however many entries come from it.
HINSTANCE library_for(LoadedProgram& loaded, const char* module_name, std::string* error) {
    const std::string name = kernel::module_name_of(module_name);
    for (HINSTANCE library : loaded.libraries) {
        if (kernel::find_module(library)->name == name) return library;
    }
    std::string why;
    const HINSTANCE library = kernel::load_library(module_name, &why);
    if (library < HINSTANCE_ERROR) {
        *error = "cannot load module " + name + ": " + why;
        return nullptr;
    }
    loaded.libraries.push_back(library);
    return library;
}

bool bind_imports(LoadedProgram& loaded, std::string* error) {
    const ProgramImage& image = *loaded.image;
    // Every entry is found before any slot is written, so a failed start binds nothing.
    std::vector<FARPROC> addresses;
    for (std::size_t i = 0; i < image.import_count; ++i) {
        const ModuleImport& import = image.imports[i];
        if (!import.module_name || !import.slot) {
            *error = "import " + std::to_string(i) + " of " + image.module_name + " names no module or slot";
            return false;
        }
        const HINSTANCE library = library_for(loaded, import.module_name, error);
        if (!library) return false;
        const FARPROC address = GetProcAddress(library, import.name ? import.name : MAKEINTRESOURCE(import.ordinal));
        if (!address) {
            *error = "module " + kernel::find_module(library)->name + " has no entry " + describe_entry(import);
            return false;
        }
        addresses.push_back(address);
    }
    for (std::size_t i = 0; i < image.import_count; ++i) *image.imports[i].slot = addresses[i];
    return true;
}

}  // namespace

// Loading a program again (tests do) first releases the one loaded before.
bool load_program(const ProgramImage& image, HINSTANCE* instance, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    unload_program();
    if (!image.module_name || !image.file_name) {
        *error = "the program image has no module or file name";
        return false;
    }
    const std::string name = kernel::module_name_of(image.module_name);
    if (GetModuleHandle(name.c_str())) {
        *error = "a module named " + name + " is already loaded";
        return false;
    }
    program.image = &image;
    program.instance = kernel::add_module(kernel::ModuleRecord{name, std::string("C:\\VMR\\") + image.file_name,
                                                               image.exports, image.export_count,
                                                               kernel::ModuleKind::program});
    if (!program.instance || !bind_imports(program, error)) {
        release(program);
        return false;
    }
    if (instance) *instance = program.instance;
    return true;
}

void unload_program() {
    if (program.image) release(program);
}

const ProgramImage* program_image() { return program.image; }

}  // namespace win16
