// Tasks: the program's own, and one that stands for a DOS application run by Windows,
// which the host can mark active (a DOS box in front) and ISWINOLDAPTASK recognises.

#include "kernel/kernel_exports.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

// Any two distinct non-zero values do; these look like the selectors Windows used.
constexpr HTASK kProgramTask{WORD{0x0A6F}};
constexpr HTASK kDosTask{WORD{0x0B27}};

bool dos_task_is_active = false;

}  // namespace

HTASK dos_task() { return kDosTask; }

void set_dos_task_active(bool active) { dos_task_is_active = active; }

bool dos_task_active() { return dos_task_is_active; }

}  // namespace win16

HTASK GetCurrentTask() { return win16::kProgramTask; }

// Windows' "old application" is a DOS program in a window or full screen.
extern "C" BOOL ISWINOLDAPTASK(HTASK task) { return task == win16::dos_task() ? TRUE : FALSE; }
