/*
 * Keeps the decoder's mode and two flag bits in app. decode_flags only combines what
 * set_decode_flags last stored, so expand_photo calls the latter before each expansion.
 */
#include "render/decode_flags.h"

#include "shell/app_state.h"

namespace {

constexpr DWORD MODE_TRUE_COLOR = 0;
constexpr DWORD MODE_256_COLORS = 2;
constexpr DWORD MODE_16_COLORS = 3;
constexpr DWORD MODE_GRAY = 4;
constexpr DWORD FLAG_A = 0x00010000;
constexpr DWORD FLAG_B = 0x01000000;

}  // namespace

void set_decode_flags() {
    app.decode_flag_a = FLAG_A;
    app.decode_flag_b = FLAG_B;
    // num_colors is unsigned: a driver reporting -1 counts as having many colours.
    if (app.num_colors <= 16) {
        app.decode_mode = MODE_16_COLORS;
    } else if (app.num_colors <= 256) {
        app.decode_mode = MODE_256_COLORS;
    } else {
        app.decode_mode = MODE_TRUE_COLOR;
        app.decode_flag_a = 0;
        app.decode_flag_b = 0;
    }
    // Gray comes last to override the colour count, and sets again the flags the true-colour
    // branch cleared: the result is 0x01010004 on any display.
    if (app.color_mode == COLOR_MODE_GRAY) {
        app.decode_mode = MODE_GRAY;
        app.decode_flag_a = FLAG_A;
        app.decode_flag_b = FLAG_B;
    }
}

DWORD decode_flags() { return app.decode_mode | app.decode_flag_a | app.decode_flag_b; }
