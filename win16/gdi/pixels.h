// A rectangle of pixels in one of the formats GDI keeps: monochrome, the display's index
// bytes (16 or 256 colours) or XRGB32. Mono and index formats use one byte per pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

enum class PixelFormat { Mono, Index4, Index8, Xrgb32 };

constexpr int bytes_per_pixel(PixelFormat format) { return format == PixelFormat::Xrgb32 ? 4 : 1; }

// The bits a pixel value may use; raster operations are masked to them.
constexpr std::uint32_t value_mask(PixelFormat format) {
    switch (format) {
        case PixelFormat::Mono: return 0x01;
        case PixelFormat::Index4: return 0x0F;
        case PixelFormat::Index8: return 0xFF;
        case PixelFormat::Xrgb32: return 0x00FFFFFF;
    }
    return 0;
}

// Large pixel blocks (photos, screens) freed lately, kept for the next block of the same
// size: the program makes one photo-sized and one screen-sized bitmap for each photo, and
// fresh memory would cost a page fault every 4 KB on first touch.
void* take_pixel_memory(std::size_t bytes);
void give_back_pixel_memory(void* block, std::size_t bytes);

// Leaves new elements uninitialised, so a buffer that is about to be overwritten
// completely (a converted photo) is not cleared first; large blocks come from the blocks
// kept above.
template <class T>
struct PixelAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = PixelAllocator<U>;
    };
    using std::allocator<T>::allocator;
    T* allocate(std::size_t n) { return static_cast<T*>(take_pixel_memory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_back_pixel_memory(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

enum class Fill { Black, Uninitialized };

struct PixelBuffer {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Mono;
    std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> bytes;

    PixelBuffer() = default;
    // Black is value 0 in every format as the driver starts.
    PixelBuffer(int w, int h, PixelFormat f, Fill fill = Fill::Black)
        : width(w),
          height(h),
          format(f),
          bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                static_cast<std::size_t>(bytes_per_pixel(f))) {
        if (fill == Fill::Black && !bytes.empty()) std::memset(bytes.data(), 0, bytes.size());
    }

    int stride() const { return width * bytes_per_pixel(format); }
    std::uint8_t* row(int y) { return bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride()); }
    const std::uint8_t* row(int y) const {
        return bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride());
    }

    std::uint32_t get(int x, int y) const {
        if (format == PixelFormat::Xrgb32) {
            std::uint32_t v;
            std::memcpy(&v, row(y) + 4 * x, 4);
            return v;
        }
        return row(y)[x];
    }
    void put(int x, int y, std::uint32_t v) {
        if (format == PixelFormat::Xrgb32) {
            std::memcpy(row(y) + 4 * x, &v, 4);
        } else {
            row(y)[x] = static_cast<std::uint8_t>(v);
        }
    }
};

// A half-open rectangle in full-width pixel coordinates (RECT is 16-bit and would overflow
// once an origin is added).
struct IRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

inline IRect intersect(const IRect& a, const IRect& b) {
    IRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace win16::gdi
