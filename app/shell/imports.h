// The program's imports from the outside libraries, bound at start by the loader.
#pragma once

#include <windows.h>

#include "win16/module.h"

// varnoke ordinal 3: install the activity hook; ordinal 4: remove it; ordinal 5: non-zero
// when there was keyboard or mouse input anywhere since it was last asked.
WORD call_varnoke_install();
WORD call_varnoke_remove();
WORD call_varnoke_activity();

// SORNDEC IMAGE_EXPAND_MEM (by name): expands a photo file into a DIB block, whose handle it
// stores in *dib, and the locked palette block. 0 or more for success, negative for failure.
// abort_proc is a procedure instance of a WORD (void) callback, or null.
std::int16_t call_image_expand_mem(LPCSTR path, HGLOBAL* dib, DWORD reserved, void* palette_block, DWORD flags,
                                   FARPROC abort_proc);

// DRAVELT ordinal 2: copies a bitmap from `source` onto `dest` with a transition. The first
// nine arguments are BitBlt's; then the effect row's fields, with -1 after the fourth, and
// the scratch block. Its result is passed back and used by nobody.
WORD call_dravelt_transition(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                             HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD effect,
                             WORD field2, WORD field3, WORD field4, WORD constant, WORD field5, DWORD field6,
                             HGLOBAL scratch);
// DRAVELT ordinal 3: how the last transition ended; 2 means that input arrived during it.
WORD call_dravelt_status();

extern const ModuleImport program_imports[];
extern const std::size_t program_import_count;
