// Transitions: the effect table, and the two routines that hand a bitmap to the transition
// library.
#include <assert.h>

#include "blanking/photo_choice.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "shell/imports.h"

namespace {

// One transition as the library takes it: the effect id, then its fields.
#pragma pack(push, 2)
struct EffectRow {
    WORD id;
    WORD field2;
    WORD field3;
    WORD field4;
    WORD field5;
    DWORD field6;
};
#pragma pack(pop)
static_assert(sizeof(EffectRow) == 14);

// The first four rows are the gentle ones that "Cycle photos" keeps to.
const EffectRow effect_table[EFFECT_ROWS] = {
    {7, 2, 0, 10, 0, 0}, {8, 2, 0, 10, 0, 0}, {9, 24, 0, 50, 0, 0}, {10, 24, 0, 50, 0, 0}, {1, 2, 0, 5, 0, 0},
    {2, 2, 0, 5, 0, 0},  {3, 4, 0, 10, 0, 0}, {4, 4, 0, 10, 0, 0},  {5, 2, 0, 10, 0, 0},   {11, 4, 0, 10, 0, 0},
};

constexpr WORD CYCLE_ROWS = 4;
constexpr DWORD SCRATCH_SIZE = 1024;
constexpr WORD ROW_CONSTANT = 0xFFFF;  // -1, passed between field 4 and field 5
constexpr WORD STOPPED_BY_INPUT = 2;
// Word 3 of the scratch block tells the library not to stop the transition for input.
constexpr int SCRATCH_KEEP_GOING = 3;

// Input waiting before a transition is dropped, never handed to a window procedure: the
// main window's default procedure would close the program on Alt+F4 under the locked
// screen, and on Alt or F10 run a menu loop that dispatches timer ticks, and so another
// photo pass, inside this one. No PM_NOYIELD: other programs may run meanwhile.
void drop_input_before_transition() {
    MSG msg;
    while (PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessage(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

}  // namespace

WORD pick_effect_row() {
    const std::int16_t rows = app.display_mode == DISPLAY_CYCLE ? CYCLE_ROWS : EFFECT_ROWS;
    return static_cast<WORD>(random_pick(rows) - 1);
}

WORD effect_blit(HDC dc, std::int16_t x, std::int16_t y, HBITMAP bitmap, DWORD rop, WORD row) {
    assert(row < EFFECT_ROWS);
    app.input_seen = 0;
    if (!dc || !bitmap) return 0;

    HDC memory = CreateCompatibleDC(dc);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    SelectObject(memory, bitmap);

    // Behind the wake password dialog the input is the dialog's: the transition neither
    // takes it from the queue nor stops for it.
    const bool input_is_the_dialogs = app.wake_dialog_open != 0;
    HGLOBAL scratch = GlobalAlloc(GMEM_ZEROINIT, SCRATCH_SIZE);
    if (auto* words = static_cast<WORD*>(GlobalLock(scratch))) {
        words[0] = words[1] = words[2] = 0;
        words[SCRATCH_KEEP_GOING] = input_is_the_dialogs ? 1 : 0;
        GlobalUnlock(scratch);
    }

    if (!input_is_the_dialogs) drop_input_before_transition();

    const EffectRow& effect = effect_table[row];
    const WORD result = call_dravelt_transition(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop, effect.id,
                                                effect.field2, effect.field3, effect.field4, ROW_CONSTANT,
                                                effect.field5, effect.field6, scratch);
    if (call_dravelt_status() == STOPPED_BY_INPUT && !input_is_the_dialogs) app.input_seen = 1;

    GlobalFree(scratch);
    DeleteDC(memory);
    return result;
}

void effect_clear(WORD red, WORD green, WORD blue) {
    RECT client{0, 0, 0, 0};
    GetClientRect(app.hwnd_full, &client);
    HDC window = GetDC(app.hwnd_full);

    HBITMAP bitmap = CreateCompatibleBitmap(window, app.screen_max_x + 1, app.screen_max_y + 1);
    HDC memory = CreateCompatibleDC(window);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    fill_rect_solid(memory, &client, red, green, blue);
    SelectObject(memory, previous);
    DeleteDC(memory);

    effect_blit(window, 0, 0, bitmap, SRCCOPY, pick_effect_row());

    DeleteObject(bitmap);
    ReleaseDC(app.hwnd_full, window);
}
