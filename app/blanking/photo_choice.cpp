/*
 * Turns display_mode into a catalogue index. start_photo_index leaves sequence_pos alone, as
 * start_blanking resets it; next_photo_index then advances it in cycle mode.
 */
#include "blanking/photo_choice.h"

#include "shell/app_state.h"
#include "shell/random.h"

std::int16_t random_pick(std::int16_t n) {
    if (n < 1) return n;
    // With n = 10 per_value is 3276: draws 1 to 3276 give 1, and draws from 32761 up would give
    // 11, hence the cap.
    const int per_value = 32767 / n;
    const int draw = next_random();
    // Division truncates toward zero, so a draw of 0 joins the first run and gives 1.
    int pick = (draw - 1) / per_value + 1;
    if (pick > n) pick = n;
    return static_cast<std::int16_t>(pick);
}

std::int16_t start_photo_index() {
    switch (app.display_mode) {
        case DISPLAY_CYCLE: return 0;
        case DISPLAY_SELECTED: return app.photo_index;
        case DISPLAY_MONTH: return month_photo_index();
        // An empty catalogue gives -1 here, which photo_path accepts.
        default: return static_cast<std::int16_t>(random_pick(app.photo_count) - 1);
    }
}

std::int16_t next_photo_index() {
    if (app.display_mode != DISPLAY_CYCLE) return static_cast<std::int16_t>(random_pick(app.photo_count) - 1);
    int next = app.sequence_pos + 1;
    if (next < 0 || next >= MAX_PHOTOS || app.photo_names[next][0] == '\0') next = 0;
    app.sequence_pos = static_cast<std::int16_t>(next);
    return app.sequence_pos;
}
