// The application state: every setting and run-time value of the program, in one record
// that every part of the program reads and writes directly. It is statically allocated,
// so every field starts at zero (texts empty, tables empty).
#pragma once

#include <windows.h>

#include "blanking/catalogue_rules.h"

constexpr int TEXT_SIZE = 144;            // paths and short texts
constexpr int PASSWORD_SIZE = TEXT_SIZE;  // the stored form, or a longer clear value read from WIN.INI

struct AppState {
    // Settings kept in the "Vistamere" section of WIN.INI.
    std::int16_t autoload;         // the program is on the LOAD line of [windows]
    std::int16_t enabled;          // the idle watch may start blanking
    std::int16_t password_back;    // leaving the full-screen display asks for the password
    std::int16_t password_start;   // program start asks for the password
    std::int16_t display_mode;     // 2003 cycle with effects, 2004 cycle, 2005 selected, 2006 photo of the month
    std::int16_t color_mode;       // 2020 colour, 2021 grayscale
    std::int16_t photo_index;      // catalogue index of the selected photo (mode 2005)
    std::int16_t blanker_delay;    // minutes without activity before blanking, 1 to 120
    std::int16_t cycle_delay;      // seconds between two photos, 1 to 120
    char password[PASSWORD_SIZE];  // the stored form, or a clear value until the next save

    // Windows and handles.
    HINSTANCE h_instance;
    HWND hwnd_main;
    HDC hdc_work;  // scratch device context; valid only while one operation draws
    HWND hwnd_full;
    HWND hwnd_settings;  // 0 while the settings dialog does not exist
    HCURSOR saved_cursor;
    HWND focus_before_blank;
    HWND main_focus;

    // Start-up values, computed once when the main window is created.
    std::int16_t screen_max_x;    // rightmost pixel column
    std::int16_t screen_max_y;    // lowest pixel row
    WORD num_colors;              // as the display reports it; unsigned, so -1 reads as "many"
    char program_dir[TEXT_SIZE];  // ends with its backslash (or colon)

    // Timing and blanking. A tick of 0 means "not set".
    DWORD wake_since;
    DWORD idle_since;
    std::int16_t blank_state;  // 0 not blanking, -1 first photo being prepared, 1 display up
    BOOL input_seen;
    BOOL settings_dirty;  // set by the first change of a setting, never cleared
    DWORD cycle_since;
    BOOL first_photo;
    BOOL password_ok;
    std::int16_t sequence_pos;
    // Set once create_windows has made both windows: ticks that arrive before (during the
    // start-up password) must never blank.
    BOOL windows_ready;
    // The wake password dialog is open: the photos go on behind it but take no input, so
    // that every key reaches the dialog and no second dialog opens.
    BOOL wake_dialog_open;

    // Photo catalogue and decoder flags.
    char photo_names[MAX_PHOTOS][PHOTO_NAME_SIZE];
    std::int16_t photo_count;
    DWORD decode_mode;
    DWORD decode_flag_a;
    DWORD decode_flag_b;
};

extern AppState app;
