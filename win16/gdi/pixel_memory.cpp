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
    return ::operator new(bytes);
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
            ::operator delete(p.kept[i].block);
            p.kept_bytes -= p.kept[i].bytes;
            p.kept[i] = Kept{};
        }
        for (std::size_t j = kKeptBlocks - 1; j > 0; --j) p.kept[j] = p.kept[j - 1];
        p.kept[0] = Kept{block, bytes};
        p.kept_bytes += bytes;
        return;
    }
    ::operator delete(block);
}

}  // namespace win16::gdi
