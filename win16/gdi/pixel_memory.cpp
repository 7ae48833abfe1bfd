#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

#include "gdi/pixels.h"

namespace win16::gdi {

namespace {

// Smaller blocks come and go through the ordinary heap, which reuses them well.
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
// A photo's bitmap and a screen-sized one, with one to spare; at most 48 MB kept.
constexpr std::size_t kKeptBlocks = 3;
constexpr std::size_t kMostKeptBytes = std::size_t{48} << 20;

struct Kept {
    void* block = nullptr;
    std::size_t bytes = 0;
};

struct Pool {
    std::mutex lock;
    Kept kept[kKeptBlocks];  // the most lately given back first
    std::size_t kept_bytes = 0;
};

// Never destroyed: surfaces held by other statics give their blocks back at exit.
Pool& pool() {
    static Pool* instance = new Pool;
    return *instance;
}

// Blocks of a screen's size and more are mapped on their own, aligned to 2 MiB and offered
// to the kernel for huge pages: a blit of a narrow column touches a new 4 KiB page on every
// row, and with huge pages those rows share a few TLB entries instead of one each.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t mapped_bytes(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

void* allocate_block(std::size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t wanted = mapped_bytes(bytes);
    const std::size_t mapped = wanted + kHugePage;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    // Keep the aligned part only.
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::size_t tail = start + mapped - (aligned + wanted);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + wanted), tail);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, wanted, MADV_HUGEPAGE);  // a hint: without huge pages it still works
    return block;
}

void free_block(void* block, std::size_t bytes) {
    if (bytes < kHugePage) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, mapped_bytes(bytes));
}

}  // namespace

void* take_pixel_memory(std::size_t bytes) {
    if (bytes >= kLargeBlock) {
        Pool& p = pool();
        const std::lock_guard<std::mutex> held(p.lock);
        for (std::size_t i = 0; i < kKeptBlocks; ++i) {
            if (p.kept[i].block && p.kept[i].bytes == bytes) {
                void* block = p.kept[i].block;
                for (std::size_t j = i; j + 1 < kKeptBlocks; ++j) p.kept[j] = p.kept[j + 1];
                p.kept[kKeptBlocks - 1] = Kept{};
                p.kept_bytes -= bytes;
                return block;
            }
        }
    }
    return allocate_block(bytes);
}

void give_back_pixel_memory(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes >= kLargeBlock && bytes <= kMostKeptBytes) {
        Pool& p = pool();
        const std::lock_guard<std::mutex> held(p.lock);
        // Room for it: the oldest kept blocks go first.
        for (std::size_t i = kKeptBlocks; i-- > 0;) {
            if (!p.kept[i].block) continue;
            if (i + 1 < kKeptBlocks && p.kept_bytes + bytes <= kMostKeptBytes) break;
            free_block(p.kept[i].block, p.kept[i].bytes);
            p.kept_bytes -= p.kept[i].bytes;
            p.kept[i] = Kept{};
        }
        for (std::size_t j = kKeptBlocks - 1; j > 0; --j) p.kept[j] = p.kept[j - 1];
        p.kept[0] = Kept{block, bytes};
        p.kept_bytes += bytes;
        return;
    }
    free_block(block, bytes);
}

}  // namespace win16::gdi
