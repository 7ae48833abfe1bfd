// One photo pass on the full-screen window.
#include "blanking/photo_choice.h"
#include "render/dib.h"
#include "render/photo_decode.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "watch/tick.h"

namespace {

// Input from before the pass is no answer to this photo. PM_NOYIELD: no other program
// runs in between.
void drop_waiting_input() {
    MSG msg;
    while (PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) {
    }
    while (PeekMessage(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) {
    }
}

// One of the program's pictures in the middle of the full-screen window.
void draw_picture_centered(LPCSTR name) {
    app.hdc_work = GetDC(app.hwnd_full);
    HBITMAP picture = LoadBitmap(app.h_instance, name);
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    const auto x = static_cast<std::int16_t>(static_cast<WORD>(app.screen_max_x - info.bmWidth) >> 1);
    const auto y = static_cast<std::int16_t>(static_cast<WORD>(app.screen_max_y - info.bmHeight) >> 1);
    draw_bitmap_centered(app.hdc_work, picture, x, y);
    DeleteObject(picture);
    ReleaseDC(app.hwnd_full, app.hdc_work);
}

// Where a photo `size` pixels long starts on a screen whose last pixel is `last`: centred
// when it is shorter than that, else at 0 (a larger photo shows its top-left part).
std::int16_t photo_offset(std::int16_t last, LONG size) {
    const std::int32_t screen_last = static_cast<WORD>(last);
    if (screen_last <= size) return 0;
    // The difference as 32-bit arithmetic gives it, wrapping rather than overflowing.
    const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(screen_last) -
                                                      static_cast<std::uint32_t>(size));
    return static_cast<std::int16_t>(difference / 2);
}

// The decoded photo onto the screen: black with a transition, the photo's colours, then the
// photo with a transition. Input during either stops it; the DIB block is freed either way.
void present_photo(const PhotoDecode& decode) {
    if (app.input_seen) {
        GlobalFree(decode.dib);
        return;
    }
    effect_clear(0, 0, 0);
    if (app.input_seen) {
        GlobalFree(decode.dib);
        return;
    }

    app.hdc_work = GetDC(app.hwnd_full);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(decode.dib));
    HPALETTE palette = CreatePalette(decode.palette);
    std::int16_t x = 0;
    std::int16_t y = 0;
    if (header) {
        x = photo_offset(app.screen_max_x, header->biWidth);
        y = photo_offset(app.screen_max_y, header->biHeight);
    }

    HPALETTE previous = 0;
    BOOL selected = FALSE;
    if (palette) {
        if (vga_palette_ok() && decode.palette) load_vga_palette(decode.palette);
        // A true-colour display (decode_mode 0) has no palette to realise.
        if (app.decode_mode != 0) {
            UnrealizeObject(palette);
            previous = SelectPalette(app.hdc_work, palette, FALSE);
            selected = TRUE;
            RealizePalette(app.hdc_work);
        }
    }

    HBITMAP bitmap = dib_to_bitmap(decode.dib, palette);
    effect_blit(app.hdc_work, x, y, bitmap, SRCCOPY, pick_effect_row());

    if (bitmap) DeleteObject(bitmap);
    if (header) GlobalUnlock(decode.dib);
    if (selected) SelectPalette(app.hdc_work, previous, FALSE);
    if (palette) DeleteObject(palette);
    ReleaseDC(app.hwnd_full, app.hdc_work);
    GlobalFree(decode.dib);
}

}  // namespace

WORD show_photo(LPCSTR path) {
    // Behind the wake password dialog the queue holds the dialog's keys.
    if (!app.wake_dialog_open) drop_waiting_input();
    app.input_seen = 0;

    // A 16-colour display that cannot take a photo's colours shows why instead.
    if (app.num_colors == 16 && !vga_palette_ok()) {
        fill_window(app.hwnd_full, 0, 0, 0);
        draw_picture_centered("bm_warn1");
        return 1;
    }

    if (app.first_photo) {
        fill_window(app.hwnd_full, 0, 0, 255);
        draw_picture_centered("bm_loading");
    }

    PhotoDecode decode;
    if (expand_photo(path, TRUE, &decode)) {
        present_photo(decode);
    } else if (!app.input_seen) {
        // A photo that cannot be shown leaves the screen black, at once.
        fill_window(app.hwnd_full, 0, 0, 0);
    }
    // Only now, with the DIB used, do the callback's instance and the palette block go.
    end_photo_decode(&decode);

    if (app.display_mode == DISPLAY_CYCLE_FX || app.display_mode == DISPLAY_CYCLE) app.cycle_since = tick_count();
    app.first_photo = 0;
    return app.input_seen ? 0 : 1;
}
