// IMAGE_EXPAND_MEM: the library's entry point, between the caller's global memory and the
// decoder that works on plain memory.
#include "sorndec.h"

#include <new>
#include <vector>

#include "expand.h"
#include "file_bytes.h"
#include "host_services.h"

namespace {

// The DIB's global block: freed unless handed to the caller, handed over unlocked.
class GlobalDib final : public sorndec::DibAllocator {
public:
    GlobalDib() = default;
    GlobalDib(const GlobalDib&) = delete;
    GlobalDib& operator=(const GlobalDib&) = delete;
    ~GlobalDib() override {
        // After release() there is nothing to free; on an early return or an exception in
        // expand_file the block is still here and goes.
        if (!block_) return;
        GlobalUnlock(block_);
        GlobalFree(block_);
    }

    BYTE* allocate(std::size_t bytes) override {
        // One object gives out one block. GlobalAlloc takes a 32-bit size, so a larger request is
        // refused rather than cut short by the cast.
        if (block_ || bytes > 0xFFFFFFFFu) return nullptr;
        block_ = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
        if (!block_) return nullptr;
        auto* memory = static_cast<BYTE*>(GlobalLock(block_));
        if (memory == nullptr) {
            // Freed and forgotten here, as the destructor would otherwise unlock a block that was
            // never locked.
            GlobalFree(block_);
            block_ = nullptr;
        }
        return memory;
    }

    // Call only after allocate() has succeeded. Clearing `block_` is what keeps the destructor
    // from freeing the caller's block.
    HGLOBAL release() {
        GlobalUnlock(block_);
        HGLOBAL block = block_;
        block_ = nullptr;
        return block;
    }

private:
    HGLOBAL block_ = nullptr;
};

std::int16_t expand_file(LPCSTR path, HGLOBAL* dib_handle_out, void* palette_block, DWORD flags,
                         SorndecAbortProc abort_proc) {
    sorndec::AbortWatch watch(abort_proc, &sorndec::poll_host);
    // An abort that is already asked for ends the call before the file is looked up or read.
    if (watch.check()) return SORNDEC_ERR_ABORTED;
    const auto file = sorndec::host_path_of(path);
    if (!file) return SORNDEC_ERR_NOT_FOUND;
    std::vector<BYTE> bytes;
    if (std::int16_t rc = sorndec::read_file_bytes(*file, bytes); rc < 0) return rc;

    GlobalDib dib;
    sorndec::Palette palette;
    if (std::int16_t rc = sorndec::expand_photo(bytes.data(), bytes.size(), flags, watch, dib, palette); rc < 0) {
        return rc;
    }
    // Both of the caller's outputs are written only from here on, after the decode has succeeded;
    // a failed call leaves them as they were.
    sorndec::write_log_palette(palette_block, palette);
    *dib_handle_out = dib.release();
    return SORNDEC_OK;
}

}  // namespace

extern "C" std::int16_t IMAGE_EXPAND_MEM(LPCSTR path, HGLOBAL* dib_handle_out, DWORD /*reserved*/, void* palette_block,
                                         DWORD flags, SorndecAbortProc abort_proc) {
    if (path == nullptr || dib_handle_out == nullptr || palette_block == nullptr) return SORNDEC_ERR_ARGUMENT;
    if (!sorndec::flags_are_valid(flags)) return SORNDEC_ERR_ARGUMENT;
    // Nothing may leave the library but a result.
    std::int16_t result = SORNDEC_ERR_CORRUPT;
    try {
        result = expand_file(path, dib_handle_out, palette_block, flags, abort_proc);
    } catch (const std::bad_alloc&) {
        // Running out of memory in a container, such as the vector of file bytes, gets its own
        // result code.
        result = SORNDEC_ERR_NO_MEMORY;
    } catch (...) {
        result = SORNDEC_ERR_CORRUPT;
    }
    sorndec::note_decode_ended(result);
    return result;
}
