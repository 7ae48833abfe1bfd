// USER: classes, windows, messages, timers, input, focus, cursor, menus, dialogs, help.
#pragma once

#include "win16/messages.h"
#include "win16/styles.h"
#include "win16/types.h"

// --- classes and windows -------------------------------------------------------------
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// What WM_NCCREATE and WM_CREATE point at, in the Win16 field order.
struct CREATESTRUCT {
    // Carries the `param` argument of CreateWindow or CreateWindowEx to the window procedure.
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of CreateWindow's arguments, so
    // filling this structure by position in the call's order would swap them.
    int cy;
    int cx;
    int y;
    int x;
    // Signed, while the WS_ constants are unsigned: a WS_POPUP window has a negative value here,
    // so convert to DWORD before comparing or shifting.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
// For a WS_CHILD window `menu` carries the control's id instead of a menu. A number does not
// convert to HMENU on its own, so the caller writes HMENU(id).
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
void UpdateWindow(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
// A null class name or title matches any. The window found may belong to another program of the
// session.
HWND FindWindow(LPCSTR class_name, LPCSTR title);
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
// Works in place: `rect` goes in as the wanted client area and comes out as the window rectangle
// around it.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL has_menu);
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// BOOL has 16 bits, so a masked style must be compared with 0 before it is passed: WS_VISIBLE,
// 0x10000000, would narrow to 0 and disable the window.
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND GetParent(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
// A null `rect` stands for the whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
HTASK GetWindowTask(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
HWND WindowFromPoint(POINT point);

// Built-in fields have negative indexes, so they cannot collide with a window's extra bytes. GWL_
// names go with the Long calls, GWW_ names with the Word calls.
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
// Window extra bytes are read and written at offsets 0 and up.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// GWL_WNDPROC at full pointer width (a procedure does not fit in a Win16 LONG here).
WNDPROC GetWindowProc(HWND hwnd);
// Returns the procedure it replaces; a subclass keeps that and hands on the messages it does not
// handle through CallWindowProc.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
int GetSystemMetrics(int index);

// Index 0 is a real colour, so a class that gives a colour index as hbrBackground adds 1 to keep
// it apart from the null brush: COLOR_WINDOW becomes HBRUSH(6).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
COLORREF GetSysColor(int index);
void MessageBeep(UINT type);
UINT GetDoubleClickTime();

// --- messages ------------------------------------------------------------------------
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Returns after the window procedure has handled the message, so lParam may point at the caller's
// locals. With PostMessage the message waits in a queue and such a pointer would outlive its
// target. A pointer never fits in the 16-bit wParam.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns 0 for WM_QUIT, which ends the message loop. `first` and `last` both 0 let every message
// through.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
BOOL InSendMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exit_code);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- timers --------------------------------------------------------------------------
UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc);
// Takes the same window and id as SetTimer; for a timer set without a window, the id is the one
// SetTimer returned.
BOOL KillTimer(HWND hwnd, UINT id);

// --- focus, activation, input --------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
// The top bit means the key is down, which makes the result negative; the lowest bit is the toggle
// state of keys such as Caps Lock.
std::int16_t GetKeyState(int vk);

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// --- cursor --------------------------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
// The IDI_ numbers repeat the IDC_ ones (both start at 32512); whether LoadIcon or LoadCursor
// receives the name decides which is meant.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Adjusts a display count and returns it, so each hide needs a matching show.
int ShowCursor(BOOL show);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
void GetCursorPos(POINT* point);

// --- resources -----------------------------------------------------------------------
// Menu item flags, as menu resources and the menu functions carry them.
constexpr UINT MF_STRING = 0x0000;
// Zero, like MF_STRING and MF_UNCHECKED, so it cannot be tested with a mask; an item is enabled
// when MF_GRAYED and MF_DISABLED are both clear.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);                    // -1 for a bad menu
// The -1 arrives as 0xFFFF, because UINT has 16 bits. Comparing the result with plain -1 promotes
// it to 65535 and fails; compare with static_cast<UINT>(-1).
UINT GetMenuItemID(HMENU menu, int position);        // -1 for a pop-up, 0 for a separator
UINT GetMenuState(HMENU menu, UINT item, UINT how);  // MF_ flags, or -1
// Both return the item's previous state, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT how);
// BOOL is signed, so here a comparison with -1 works. A truth test does not find a missing item,
// since -1 counts as true and an unchecked item gives 0.
BOOL CheckMenuItem(HMENU menu, UINT item, UINT how);
void DrawMenuBar(HWND hwnd);

// --- dialogs -------------------------------------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc);
// Modal: returns when the dialog procedure calls EndDialog, with the `result` given there.
// CreateDialog returns at once, and the caller's message loop serves that dialog.
int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
void EndDialog(HWND dialog, int result);
// Nonzero means the message has been handled, so the loop must not also translate and dispatch it.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The low word is the horizontal base, for 4 dialog units, and the high word the vertical one, for
// 8. With a low word of 8, 40 units across are 40 * 8 / 4 = 80 pixels.
LONG GetDialogBaseUnits();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);
UINT IsDlgButtonChecked(HWND dialog, int id);
int DlgDirList(HWND dialog, LPSTR path_spec, int list_id, int static_id, UINT file_type);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// --- message box and help ------------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
// Icon choices are numbers within one hex digit, not flags: 0x30 has the bits of both MB_ICONHAND
// and MB_ICONQUESTION, so mask with 0xF0 and compare.
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_SYSTEMMODAL = 0x1000;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_KEY = 0x0101;

// What `data` holds depends on `command`: a topic number for HELP_CONTEXT, a pointer to the
// keyword for HELP_KEY, hence the pointer-wide type.
BOOL WinHelp(HWND hwnd, LPCSTR help_file, UINT command, DWORD_PTR data);

// --- desktop -------------------------------------------------------------------------
constexpr UINT SPI_SETDESKWALLPAPER = 20;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

// `action` decides how `param` and `data` are read; for SPI_SETDESKWALLPAPER `data` points to the
// bitmap's file name.
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT flags);
