// Putting photos on the full-screen window: the photo pass, the painting routines and
// transitions it uses, and the colour table of a 640 × 480 16-colour VGA.
#pragma once

#include <windows.h>

constexpr WORD EFFECT_ROWS = 10;  // rows of the effect table, one transition each

// One photo pass on hwnd_full: decodes the photo at `path` (PEEK_INPUT watching for input),
// takes the screen to black with a transition and brings the photo in, centred, with another.
// On a 16-colour display whose colours cannot be set it shows the warning picture instead.
// 1 when no input arrived (a photo that fails to decode included: the screen is left black),
// 0 when it did (input_seen is then set and nothing more was drawn). While the wake password
// dialog is open the pass takes no input at all and returns 1.
WORD show_photo(LPCSTR path);

// Copies `bitmap` onto `dc` with its top-left corner at (x, y); the caller centres it.
void draw_bitmap_centered(HDC dc, HBITMAP bitmap, std::int16_t x, std::int16_t y);

// Paints the whole client area of `hwnd` in one colour (low 8 bits of each component).
void fill_window(HWND hwnd, WORD red, WORD green, WORD blue);

// Paints `rect` of `dc`, one pixel more on the right and bottom, with a brush and a pen of
// one colour, so that border and inside together cover every pixel of it.
void fill_rect_solid(HDC dc, const RECT* rect, WORD red, WORD green, WORD blue);

// Takes the full-screen window to one colour with a transition of its own choice.
void effect_clear(WORD red, WORD green, WORD blue);

// Draws `bitmap` onto `dc` at (x, y) through the transition library with effect row `row`
// (below EFFECT_ROWS). Clears input_seen first and sets it when input stopped the transition;
// input waiting in the queue before it starts is dropped. While the wake password dialog is
// open the input is left alone and the library is told not to stop for it. 0 for a DC or
// bitmap of 0 (nothing drawn), else what the library answered.
WORD effect_blit(HDC dc, std::int16_t x, std::int16_t y, HBITMAP bitmap, DWORD rop, WORD row);

// A row of the effect table at random: one of the first four in display mode 2004, else any.
WORD pick_effect_row();

// 1 when the display is a 640 × 480 16-colour VGA whose driver can set its colour table.
BOOL vga_palette_ok();

// Loads the first 16 colours of `palette` (the decoder's palette block) into the display's
// colour table; does nothing unless vga_palette_ok.
void load_vga_palette(const LOGPALETTE* palette);

// Gives the display back its own 16 colours; does nothing unless vga_palette_ok.
void reset_vga_palette();
