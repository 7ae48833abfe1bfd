#include "shell/startup_values.h"

#include "shell/app_state.h"
#include "shell/program_dir.h"

void read_startup_values(HWND main_window) {
    // The display's capabilities, through a device context of the main window that is
    // released at once.
    app.hdc_work = GetDC(main_window);
    app.screen_max_x = static_cast<std::int16_t>(GetDeviceCaps(app.hdc_work, HORZRES) - 1);
    app.screen_max_y = static_cast<std::int16_t>(GetDeviceCaps(app.hdc_work, VERTRES) - 1);
    app.num_colors = static_cast<WORD>(GetDeviceCaps(app.hdc_work, NUMCOLORS));
    ReleaseDC(main_window, app.hdc_work);
    read_program_dir();
}
