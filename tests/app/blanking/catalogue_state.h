// Puts names straight into the catalogue, for the rules that only read it.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "shell/app_state.h"

inline void reset_app_state() { app = AppState{}; }

inline void store_catalogue(std::initializer_list<const char*> names) {
    for (auto& slot : app.photo_names) {
        for (char& byte : slot) byte = '\0';
    }
    std::int16_t count = 0;
    for (const char* name : names) lstrcpyn(app.photo_names[count++], name, PHOTO_NAME_SIZE);
    app.photo_count = count;
}

// A full catalogue: P0000.IMJ to P0999.IMJ.
inline void store_full_catalogue() {
    for (int slot = 0; slot < MAX_PHOTOS; ++slot) wsprintfn(app.photo_names[slot], PHOTO_NAME_SIZE, "P%04d.IMJ", slot);
    app.photo_count = MAX_PHOTOS;
}
