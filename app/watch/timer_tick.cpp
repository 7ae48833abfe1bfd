#include "blanking/blanking.h"
#include "blanking/photo_choice.h"
#include "blanking/photo_names.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "shell/imports.h"
#include "watch/idle_watch.h"
#include "watch/tick.h"

namespace {

constexpr DWORD MS_PER_SECOND = 1000;
constexpr DWORD MS_PER_MINUTE = 60000;

// The next photo of a cycling mode, cycle_delay seconds after the previous one was finished.
void cycle_step() {
    const DWORD delay = static_cast<DWORD>(static_cast<std::int32_t>(app.cycle_delay)) * MS_PER_SECOND;
    if (!interval_elapsed(app.cycle_since, delay)) return;

    char path[TEXT_SIZE];
    photo_path(next_photo_index(), path);
    if (!show_photo(path)) {
        // The key stands in for the input the pass took; cycle_since keeps what the pass
        // set, so that a display that goes on waits a whole delay for the next photo.
        PostMessage(app.hwnd_full, WM_KEYDOWN, VK_SPACE, 0);
        return;
    }
    app.cycle_since = tick_count();
}

void idle_step() {
    if (call_varnoke_activity()) {
        app.idle_since = tick_count();
        return;
    }
    // Read once: both corners are tested against the same position.
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    const bool right_edge = cursor.x == app.screen_max_x;
    if (right_edge && cursor.y == 0) {
        start_blanking();
        return;
    }
    if (dos_box_active()) {
        app.idle_since = tick_count();
        return;
    }
    if (right_edge && cursor.y == app.screen_max_y) return;
    const DWORD delay = static_cast<DWORD>(static_cast<std::int32_t>(app.blanker_delay)) * MS_PER_MINUTE;
    // The elapsed test leaves idle_since at 0 until end_blanking sets it again.
    if (interval_elapsed(app.idle_since, delay)) start_blanking();
}

}  // namespace

void timer_tick() {
    if (app.blank_state != 0) {
        if (app.display_mode == DISPLAY_CYCLE_FX || app.display_mode == DISPLAY_CYCLE) cycle_step();
        return;
    }
    if (app.enabled && app.windows_ready) idle_step();
}
