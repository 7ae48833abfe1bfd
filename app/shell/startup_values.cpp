#include "shell/startup_values.h"

#include "shell/program_dir.h"

void read_startup_values() {
    // The display's capabilities (screen_max_x, screen_max_y, num_colors) are read first,
    // through a device context of the main window; they belong here once GDI reports them.
    read_program_dir();
}
