// Fuzz target: the decoder on arbitrary bytes. The last byte picks the flags (and now and
// then an abort); the rest is the file. Every result must be a documented one, and a
// failed decode must leave its DIB memory freed (the sanitizers see leaks and overruns).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "abort_watch.h"
#include "expand.h"
#include "sorndec.h"

namespace {

class MallocDib final : public sorndec::DibAllocator {
public:
    ~MallocDib() override { std::free(block_); }
    BYTE* allocate(std::size_t bytes) override {
        if (block_ != nullptr) std::abort();  // the decoder asks once
        block_ = static_cast<BYTE*>(std::malloc(bytes));
        size_ = bytes;
        return block_;
    }
    BYTE* block_ = nullptr;
    std::size_t size_ = 0;
};

int calls_left = 0;
WORD stop_after_some_calls() { return --calls_left == 0 ? 1 : 0; }

constexpr DWORD kModes[] = {0, 2, 3, 4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t selector = data[size - 1];
    DWORD flags = kModes[selector & 3];
    if (selector & 4) flags |= SORNDEC_DITHER;
    if (selector & 8) flags |= SORNDEC_PHOTO_PALETTE;
    const bool abort_early = (selector >> 4) == 0xA;
    calls_left = 3;
    sorndec::AbortWatch watch(abort_early ? &stop_after_some_calls : nullptr, nullptr);
    MallocDib dib;
    sorndec::Palette palette;
    const std::int16_t rc = sorndec::expand_photo(data, size - 1, flags, watch, dib, palette);
    if (rc < SORNDEC_ERR_ABORTED || rc > SORNDEC_OK) std::abort();
    if (rc == SORNDEC_OK) {
        // The DIB the decoder reports must fit the memory it asked for.
        BITMAPINFOHEADER header;
        if (dib.block_ == nullptr || dib.size_ < sizeof header) std::abort();
        std::memcpy(&header, dib.block_, sizeof header);
        const std::size_t stride = ((std::size_t(header.biWidth) * header.biBitCount + 31) / 32) * 4;
        if (sizeof header + 4 * std::size_t{header.biClrUsed} + stride * std::size_t(header.biHeight) != dib.size_) {
            std::abort();
        }
        if (palette.count == 0 || palette.count > 256) std::abort();
    }
    return 0;
}
