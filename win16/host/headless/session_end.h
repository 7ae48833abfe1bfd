// What Windows sends the programs when the user leaves it, or closes a window.
#pragma once

namespace win16::headless {

// WM_QUERYENDSESSION to each top-level window, then WM_ENDSESSION: wParam 1 to all of them
// when every one agreed, else wParam 0 to those that had agreed.
void end_windows_session();

// WM_ENDSESSION with this wParam to every top-level window.
void send_end_session(bool ending);

// Close from the main window's system menu: WM_SYSCOMMAND SC_CLOSE to the topmost unowned
// window with a system menu. False when there is none.
bool post_close();

}  // namespace win16::headless
