#include "shell/imports.h"

namespace {

FARPROC varnoke_install;
FARPROC varnoke_remove;
FARPROC image_expand_mem;

using HookFn = WORD (*)();
using AbortFn = WORD (*)();
using ImageExpandFn = std::int16_t (*)(LPCSTR, HGLOBAL*, DWORD, void*, DWORD, AbortFn);

}  // namespace

const ModuleImport program_imports[] = {
    {"VARNOKE", 3, nullptr, &varnoke_install},
    {"VARNOKE", 4, nullptr, &varnoke_remove},
    {"SORNDEC", 0, "IMAGE_EXPAND_MEM", &image_expand_mem},
};
const std::size_t program_import_count = sizeof program_imports / sizeof program_imports[0];

WORD call_varnoke_install() { return reinterpret_cast<HookFn>(varnoke_install)(); }
WORD call_varnoke_remove() { return reinterpret_cast<HookFn>(varnoke_remove)(); }

std::int16_t call_image_expand_mem(LPCSTR path, HGLOBAL* dib, DWORD reserved, void* palette_block, DWORD flags,
                                   FARPROC abort_proc) {
    // Unbound only when the program was not started through the loader.
    if (!image_expand_mem) return -1;
    return reinterpret_cast<ImageExpandFn>(image_expand_mem)(path, dib, reserved, palette_block, flags,
                                                             reinterpret_cast<AbortFn>(abort_proc));
}
