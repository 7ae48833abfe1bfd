/*
 * Wraps one decoder call: expand_photo gathers the palette block, flags and optional abort
 * callback, and end_photo_decode releases them. PhotoDecode carries them between the two.
 */
#include "render/photo_decode.h"

#include "render/decode_flags.h"
#include "render/peek_input.h"
#include "shell/app_state.h"
#include "shell/imports.h"

// `decode` is cleared before anything can fail, so end_photo_decode works after a failure at any
// step: it releases only what is set.
BOOL expand_photo(LPCSTR path, BOOL watch_input, PhotoDecode* decode) {
    *decode = PhotoDecode{0, nullptr, nullptr, 0};
    decode->palette_block = GlobalAlloc(GMEM_ZEROINIT, PALETTE_BLOCK_SIZE);
    if (!decode->palette_block) return FALSE;
    void* palette = GlobalLock(decode->palette_block);
    if (!palette) return FALSE;
    decode->palette = static_cast<const LOGPALETTE*>(palette);

    set_decode_flags();
    if (watch_input) decode->abort_proc = MakeProcInstance(reinterpret_cast<FARPROC>(&PEEK_INPUT), app.h_instance);
    HGLOBAL dib = 0;
    const std::int16_t result = call_image_expand_mem(path, &dib, 0, palette, decode_flags(), decode->abort_proc);
    // On a negative result decode->dib stays 0, so the caller has no block to free.
    if (result < 0) return FALSE;
    decode->dib = dib;
    return TRUE;
}

void end_photo_decode(PhotoDecode* decode) {
    if (decode->abort_proc) FreeProcInstance(decode->abort_proc);
    if (decode->palette) GlobalUnlock(decode->palette_block);
    if (decode->palette_block) GlobalFree(decode->palette_block);
    // Clearing the fields makes a second call do nothing.
    decode->abort_proc = nullptr;
    decode->palette = nullptr;
    decode->palette_block = 0;
}
