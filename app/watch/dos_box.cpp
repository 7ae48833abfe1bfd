#include "watch/idle_watch.h"

namespace {

using IsDosTaskFn = BOOL (*)(HTASK);

}  // namespace

BOOL dos_box_active() {
    // Looked up anew at every call: nothing of KERNEL is kept between ticks.
    HMODULE kernel = GetModuleHandle("KERNEL");
    FARPROC is_dos_task = kernel ? GetProcAddress(kernel, "ISWINOLDAPTASK") : nullptr;
    HWND active = GetActiveWindow();
    if (!active) return 0;
    // Without the function there is no telling: the idle watch goes on as if there were none.
    if (!is_dos_task) return 0;
    return reinterpret_cast<IsDosTaskFn>(is_dos_task)(GetWindowTask(active)) ? 1 : 0;
}
