// The program's imports from the outside libraries, bound at start by the loader.
#pragma once

#include <windows.h>

#include "win16/module.h"

// varnoke ordinal 3: install the activity hook; ordinal 4: remove it.
WORD call_varnoke_install();
WORD call_varnoke_remove();

// SORNDEC IMAGE_EXPAND_MEM (by name): expands a photo file into a DIB block, whose handle it
// stores in *dib, and the locked palette block. 0 or more for success, negative for failure.
// abort_proc is a procedure instance of a WORD (void) callback, or null.
std::int16_t call_image_expand_mem(LPCSTR path, HGLOBAL* dib, DWORD reserved, void* palette_block, DWORD flags,
                                   FARPROC abort_proc);

extern const ModuleImport program_imports[];
extern const std::size_t program_import_count;
