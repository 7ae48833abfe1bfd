#include "blanking/blanking.h"

#include "blanking/full_screen_window.h"
#include "blanking/photo_choice.h"
#include "blanking/photo_names.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "watch/tick.h"

void start_blanking() {
    // A full-screen window closed meanwhile is made again; without one nothing changes, so
    // that the cursor is not left hidden over an open desktop.
    if (!IsWindow(app.hwnd_full) && !create_full_screen_window(app.h_instance)) return;

    app.focus_before_blank = GetFocus();
    ShowCursor(FALSE);
    ShowWindow(app.hwnd_full, SW_SHOWNORMAL);
    UpdateWindow(app.hwnd_full);
    app.blank_state = -1;

    const std::int16_t index = start_photo_index();
    if (app.display_mode == DISPLAY_CYCLE) app.sequence_pos = 0;
    char path[TEXT_SIZE];
    photo_path(index, path);

    app.first_photo = 1;
    const WORD no_input = show_photo(path);
    app.wake_since = tick_count();
    app.blank_state = 1;
    // The key stands in for the input the photo pass took from the queue; input_seen is
    // still set when it arrives, so it wakes at once.
    if (!no_input) PostMessage(app.hwnd_full, WM_KEYDOWN, VK_SPACE, 0);
}

void end_blanking() {
    reset_vga_palette();
    ShowCursor(TRUE);
    app.idle_since = tick_count();
    app.blank_state = 0;
    SetFocus(app.focus_before_blank);
    ShowWindow(app.hwnd_full, SW_HIDE);
    UpdateWindow(app.hwnd_full);
    app.input_seen = 0;
}
