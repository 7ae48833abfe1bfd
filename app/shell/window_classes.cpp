/*
 * Registers the main window's class and the full-screen window's class, and succeeds only if both
 * registrations do. It has to run before create_windows, because CreateWindow needs an existing
 * class.
 */
#include "shell/main_window.h"
#include "blanking/full_screen_window.h"

BOOL register_classes(HINSTANCE instance) {
    WNDCLASS main_class{};
    main_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    main_class.lpfnWndProc = WND_PROC;
    main_class.hInstance = instance;
    main_class.hIcon = LoadIcon(instance, "ico_quiln");
    main_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    main_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    main_class.lpszMenuName = "menu";
    main_class.lpszClassName = "vmr_class";
    if (!RegisterClass(&main_class)) {
        return 0;
    }

    // Fields not set here stay zero, so this class has no icon, menu or cursor.
    WNDCLASS full_class{};
    full_class.lpfnWndProc = FULL_SCREEN_PROC;
    full_class.hInstance = instance;
    full_class.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    full_class.lpszClassName = "fs_class";
    return RegisterClass(&full_class) != 0;
}
