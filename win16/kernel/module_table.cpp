// The table of loaded modules. KERNEL is in it from the start and never leaves.

#include "kernel/module_table.h"

#include <cctype>
#include <optional>
#include <vector>

#include "kernel/kernel_exports.h"

namespace win16::kernel {

namespace {

// Handles start well above 32: LoadLibrary's error codes are the values below 32.
constexpr WORD kFirstHandle = 0x0106;
// Slot n has the handle 0x0106 + n * 0x10, so slot 2 is 0x0126.
constexpr WORD kHandleStep = 0x10;
// The last slot, 255, gives 0x10F6, so the cast to WORD in handle_of_slot cuts nothing off.
constexpr std::size_t kMaxModules = 256;

std::vector<std::optional<ModuleRecord>> make_table() {
    const ModuleExportTable& kernel = kernel_export_table();
    std::vector<std::optional<ModuleRecord>> table;
    table.push_back(ModuleRecord{kernel.module_name, "C:\\WINDOWS\\SYSTEM\\KRNL386.EXE", kernel.entries, kernel.count,
                                 ModuleKind::builtin});
    return table;
}

// Built at the first call, with KERNEL in slot 0. An empty optional marks a freed slot; slots are
// not erased, since that would shift the handles of the modules behind them.
std::vector<std::optional<ModuleRecord>>& modules() {
    static std::vector<std::optional<ModuleRecord>> table = make_table();
    return table;
}

HINSTANCE handle_of_slot(std::size_t slot) { return HINSTANCE(static_cast<WORD>(kFirstHandle + slot * kHandleStep)); }

// A value between two steps is no handle: 0x0116 is slot 1, but 0x0117 leaves a remainder of 1 and
// is refused, as is a freed slot.
std::optional<std::size_t> slot_of_handle(HINSTANCE handle) {
    if (handle.value < kFirstHandle || (handle.value - kFirstHandle) % kHandleStep != 0) return std::nullopt;
    const std::size_t slot = (handle.value - kFirstHandle) / kHandleStep;
    if (slot >= modules().size() || !modules()[slot]) return std::nullopt;
    return slot;
}

}  // namespace

std::string module_name_of(std::string_view argument) {
    const std::size_t separator = argument.find_last_of("\\/:");
    if (separator != std::string_view::npos) argument.remove_prefix(separator + 1);
    // The path is already gone, so a dot in a directory name does no harm. The first dot counts:
    // "A.B.DLL" gives "A".
    const std::size_t dot = argument.find('.');
    if (dot != std::string_view::npos) argument = argument.substr(0, dot);
    std::string name(argument);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The lowest freed slot is taken first, so an old handle may later name another module. Names are
// not checked for duplicates.
HINSTANCE add_module(ModuleRecord record) {
    auto& table = modules();
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        if (!table[slot]) {
            table[slot] = std::move(record);
            return handle_of_slot(slot);
        }
    }
    if (table.size() >= kMaxModules) return nullptr;
    table.push_back(std::move(record));
    return handle_of_slot(table.size() - 1);
}

// Drops the record only: neither the usage count nor shared_object is looked at here.
void remove_module(HINSTANCE handle) {
    const auto slot = slot_of_handle(handle);
    if (slot && modules()[*slot]->kind != ModuleKind::builtin) modules()[*slot].reset();
}

// The pointer leads into the vector: an add_module that grows the table can invalidate it.
ModuleRecord* find_module(HINSTANCE handle) {
    const auto slot = slot_of_handle(handle);
    return slot ? &*modules()[*slot] : nullptr;
}

// The comparison is exact, so the name must already be in the form module_name_of gives.
HINSTANCE find_module_by_name(std::string_view upper_name) {
    const auto& table = modules();
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot] && table[slot]->name == upper_name) return handle_of_slot(slot);
    }
    return nullptr;
}

}  // namespace win16::kernel
