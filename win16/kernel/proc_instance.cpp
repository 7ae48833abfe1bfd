// Procedure instances. Windows built a thunk that loaded the instance's data segment; with
// one flat address space the procedure itself is the instance, and only the count remains.

#include <algorithm>
#include <vector>

#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

// One entry per live instance: the same procedure made twice is two instances.
std::vector<FARPROC> live_instances;

}  // namespace

std::size_t live_proc_instances() { return live_instances.size(); }

}  // namespace win16

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE /*instance*/) {
    if (!proc) return nullptr;
    win16::live_instances.push_back(proc);
    return proc;
}

// A pointer that is not a live instance is ignored, as Windows ignored a stale thunk.
void FreeProcInstance(FARPROC proc) {
    auto& instances = win16::live_instances;
    const auto found = std::find(instances.begin(), instances.end(), proc);
    if (proc && found != instances.end()) instances.erase(found);
}
