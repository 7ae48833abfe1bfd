#include "shell/program_dir.h"

#include "shell/app_state.h"

void cut_to_directory(LPSTR path) {
    int end = lstrlen(path);
    while (end > 0 && path[end - 1] != '\\' && path[end - 1] != ':') {
        --end;
    }
    // With no separator at all nothing names a directory, so nothing is kept.
    path[end] = '\0';
}

void read_program_dir() {
    app.program_dir[0] = '\0';
    GetModuleFileName(app.h_instance, app.program_dir, TEXT_SIZE);
    app.program_dir[TEXT_SIZE - 1] = '\0';
    cut_to_directory(app.program_dir);
}
