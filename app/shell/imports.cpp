/*
 * Forwards each call to a procedure of an outside library through a file-local pointer. The
 * pointers start out null and the loader fills them by way of program_imports, which pairs each
 * library entry with the address of its pointer. The three varnoke calls go straight through
 * theirs, so binding has to come first; the other three answer with a fixed value while unbound.
 */
#include "shell/imports.h"

namespace {

FARPROC varnoke_install;
FARPROC varnoke_remove;
FARPROC varnoke_activity;
FARPROC image_expand_mem;
FARPROC dravelt_transition;
FARPROC dravelt_status;

using HookFn = WORD (*)();
using AbortFn = WORD (*)();
using ImageExpandFn = std::int16_t (*)(LPCSTR, HGLOBAL*, DWORD, void*, DWORD, AbortFn);
using TransitionFn = WORD (*)(HDC, std::int16_t, std::int16_t, std::int16_t, std::int16_t, HDC, std::int16_t,
                              std::int16_t, DWORD, WORD, WORD, WORD, WORD, WORD, WORD, DWORD, HGLOBAL);
using StatusFn = WORD (*)();

}  // namespace

// A row with a null name goes by its ordinal; the SORNDEC row goes by name and has 0 in the
// ordinal's place.
const ModuleImport program_imports[] = {
    {"VARNOKE", 3, nullptr, &varnoke_install},    {"VARNOKE", 4, nullptr, &varnoke_remove},
    {"VARNOKE", 5, nullptr, &varnoke_activity},   {"SORNDEC", 0, "IMAGE_EXPAND_MEM", &image_expand_mem},
    {"DRAVELT", 2, nullptr, &dravelt_transition}, {"DRAVELT", 3, nullptr, &dravelt_status},
};
// Counted here, where the array's length is known; the header declares the array without one.
const std::size_t program_import_count = sizeof program_imports / sizeof program_imports[0];

WORD call_varnoke_install() { return reinterpret_cast<HookFn>(varnoke_install)(); }
WORD call_varnoke_remove() { return reinterpret_cast<HookFn>(varnoke_remove)(); }
WORD call_varnoke_activity() { return reinterpret_cast<HookFn>(varnoke_activity)(); }

std::int16_t call_image_expand_mem(LPCSTR path, HGLOBAL* dib, DWORD reserved, void* palette_block, DWORD flags,
                                   FARPROC abort_proc) {
    // Unbound only when the program was not started through the loader.
    if (!image_expand_mem) return -1;
    // The cast switches off type checking, so ImageExpandFn must match the library's argument
    // types and order exactly.
    return reinterpret_cast<ImageExpandFn>(image_expand_mem)(path, dib, reserved, palette_block, flags,
                                                             reinterpret_cast<AbortFn>(abort_proc));
}

WORD call_dravelt_transition(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                             HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD effect,
                             WORD field2, WORD field3, WORD field4, WORD constant, WORD field5, DWORD field6,
                             HGLOBAL scratch) {
    if (!dravelt_transition) return 0;
    return reinterpret_cast<TransitionFn>(dravelt_transition)(dest, x, y, width, height, source, source_x, source_y,
                                                              rop, effect, field2, field3, field4, constant, field5,
                                                              field6, scratch);
}

WORD call_dravelt_status() {
    // Unbound reads as 0, which differs from the 2 that reports input during a transition.
    if (!dravelt_status) return 0;
    return reinterpret_cast<StatusFn>(dravelt_status)();
}
