// Global memory: blocks behind 16-bit handles from one table, with Win16 lock counts.
// Nothing moves here, so a moveable block is a fixed one that counts its locks.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16 {

namespace {

struct GlobalBlock {
    void* data = nullptr;  // null marks a free slot
    DWORD size = 0;
    UINT flags = 0;
    unsigned lock_count = 0;
};

// Slot i holds handle i + 1, so no block is ever handle 0.
std::vector<GlobalBlock> blocks;
std::size_t live_blocks = 0;
// Each live block's slot by the address it starts at, to find the block holding a pointer.
// std::less orders unrelated pointers totally, where < would not.
std::map<const std::uint8_t*, std::size_t, std::less<const std::uint8_t*>> by_address;

constexpr std::size_t kMaxHandles = 0xFFFF;

GlobalBlock* find_block(HGLOBAL handle) {
    if (!handle || handle.value > blocks.size()) return nullptr;
    GlobalBlock& block = blocks[handle.value - 1];
    return block.data ? &block : nullptr;
}

// The lowest free slot, as a freed handle is handed out again the way Windows reused
// selectors; nullopt when all 65535 handles are in use.
std::optional<std::size_t> free_slot() {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].data) return i;
    }
    if (blocks.size() >= kMaxHandles) return std::nullopt;
    blocks.emplace_back();
    return blocks.size() - 1;
}

}  // namespace

std::size_t live_global_blocks() { return live_blocks; }

}  // namespace win16

// Every flag of the Win16 set is accepted; only GMEM_ZEROINIT changes what is allocated.
// A zero-byte request gets no block (Windows gave only a discarded handle for it).
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    using namespace win16;
    if (bytes == 0) return nullptr;
    const auto slot = free_slot();
    if (!slot) return nullptr;
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!data) return nullptr;
    blocks[*slot] = GlobalBlock{data, bytes, flags, 0};
    by_address[static_cast<const std::uint8_t*>(data)] = *slot;
    ++live_blocks;
    return HGLOBAL(static_cast<WORD>(*slot + 1));
}

void* GlobalLock(HGLOBAL handle) {
    win16::GlobalBlock* block = win16::find_block(handle);
    if (!block) return nullptr;
    ++block->lock_count;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    win16::GlobalBlock* block = win16::find_block(handle);
    if (!block || block->lock_count == 0) return FALSE;
    --block->lock_count;
    return block->lock_count != 0 ? TRUE : FALSE;
}

// Windows 3.1 frees a block only when it is not locked; a locked block stays, and the
// handle comes back to say so.
HGLOBAL GlobalFree(HGLOBAL handle) {
    win16::GlobalBlock* block = win16::find_block(handle);
    if (!block || block->lock_count != 0) return handle;
    win16::by_address.erase(static_cast<const std::uint8_t*>(block->data));
    std::free(block->data);
    *block = win16::GlobalBlock{};
    --win16::live_blocks;
    return nullptr;
}

DWORD GlobalSize(HGLOBAL handle) {
    const win16::GlobalBlock* block = win16::find_block(handle);
    return block ? block->size : 0;
}

// Win16 found a block from a far pointer's selector, which every pointer into the block
// carries; the flat pointer here finds it by address the same way, wherever it points inside.
HGLOBAL GlobalHandle(const void* pointer) {
    using namespace win16;
    if (!pointer) return nullptr;
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    auto it = by_address.upper_bound(p);
    if (it == by_address.begin()) return nullptr;
    --it;
    const GlobalBlock& block = blocks[it->second];
    if (!std::less<const std::uint8_t*>()(p, it->first + block.size)) return nullptr;
    return HGLOBAL(static_cast<WORD>(it->second + 1));
}
