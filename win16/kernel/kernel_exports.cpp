// KERNEL as a module: the entries a program looks up by name at run time.

#include "kernel/kernel_exports.h"

#include <iterator>

namespace win16::kernel {

namespace {
// Ordinal 158 is where Windows 3.1's KERNEL exported it.
const ModuleExport kKernelExports[] = {
    {158, "ISWINOLDAPTASK", WIN16_EXPORT_FN(ISWINOLDAPTASK)},
};
const ModuleExportTable kKernelTable{"KERNEL", kKernelExports, std::size(kKernelExports)};
}  // namespace

const ModuleExportTable& kernel_export_table() { return kKernelTable; }

}  // namespace win16::kernel
