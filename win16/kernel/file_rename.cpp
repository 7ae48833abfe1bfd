// _lrename: our addition to KERNEL, the DOS view's rename. DOS itself renamed through
// INT 21h function 56h, which refused an existing target; this one replaces a read-write
// target in one step, so that a file written under a temporary name can take the place of
// the old one without a moment in which neither exists.
#include <cstdio>

#include "kernel/dos_paths.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

using namespace win16::kernel;

int _lrename(LPCSTR from, LPCSTR to) {
    if (from == nullptr || to == nullptr) return HFILE_ERROR;
    const std::optional<DosPath> source = parse_dos_path(from);
    const std::optional<DosPath> target = parse_dos_path(to);
    if (!source || !target || source->is_root() || target->is_root()) return HFILE_ERROR;

    const std::optional<fs::path> source_host = host_path_of(*source);
    if (!source_host) return HFILE_ERROR;
    const HostEntryKind source_kind = inspect_host_entry(*source_host);
    if (source_kind != HostEntryKind::file && source_kind != HostEntryKind::read_only_file) return HFILE_ERROR;

    const std::optional<fs::path> target_host = host_path_for_create(*target);
    if (!target_host) return HFILE_ERROR;
    // What DOS would not overwrite stays: a read-only file, a directory, anything else.
    const HostEntryKind target_kind = inspect_host_entry(*target_host);
    if (target_kind != HostEntryKind::missing && target_kind != HostEntryKind::file) return HFILE_ERROR;

    return std::rename(source_host->c_str(), target_host->c_str()) == 0 ? 0 : HFILE_ERROR;
}
