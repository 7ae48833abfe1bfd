// The ten settings of the "Vistamere" section of WIN.INI.
#pragma once

// Reads all ten keys into the application state; missing keys take their defaults and the
// two delays are kept within 1 to 120.
void load_settings();

// Writes all ten keys when settings_dirty is set, and nothing otherwise. The password is
// always written in its stored form.
void save_settings();
