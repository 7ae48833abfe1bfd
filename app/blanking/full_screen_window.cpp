#include "blanking/full_screen_window.h"

extern "C" LRESULT CALLBACK FULL_SCREEN_PROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_CLOSE:
    case WM_ENDSESSION:
        DestroyWindow(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
