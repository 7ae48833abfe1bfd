#include "shell/imports.h"

namespace {

FARPROC varnoke_install;
FARPROC varnoke_remove;

using HookFn = WORD (*)();

}  // namespace

const ModuleImport program_imports[] = {
    {"VARNOKE", 3, nullptr, &varnoke_install},
    {"VARNOKE", 4, nullptr, &varnoke_remove},
};
const std::size_t program_import_count = sizeof program_imports / sizeof program_imports[0];

WORD call_varnoke_install() { return reinterpret_cast<HookFn>(varnoke_install)(); }
WORD call_varnoke_remove() { return reinterpret_cast<HookFn>(varnoke_remove)(); }
