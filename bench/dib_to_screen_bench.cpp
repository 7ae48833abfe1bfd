// A decoded 1920 × 1080 photo as a 24-bit DIB in global memory, turned into a device bitmap
// and drawn on a true-colour window surface, next to a plain copy of the DIB's bytes.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "gdi/window_dc.h"
#include "win16/display.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kStride = (kWidth * 3 + 3) / 4 * 4;
constexpr std::size_t kBitsBytes = kStride * kHeight;

struct Photo {
    Photo() {
        win16::display::configure(win16::display::Mode{kWidth, kHeight, win16::display::Depth::TrueColor});
        block = GlobalAlloc(GMEM_FIXED, sizeof(BITMAPINFOHEADER) + kBitsBytes);
        data = static_cast<std::uint8_t*>(GlobalLock(block));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biCompression = BI_RGB;
        std::memcpy(data, &header, sizeof header);
        for (std::size_t i = 0; i < kBitsBytes; ++i) data[sizeof header + i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    }
    ~Photo() {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(data); }
    const std::uint8_t* bits() const { return data + sizeof(BITMAPINFOHEADER); }

    HGLOBAL block;
    std::uint8_t* data = nullptr;
};

void BM_CreateDIBitmapAndBitBlt(benchmark::State& state) {
    Photo photo;
    win16::gdi::Surface* surface = win16::gdi::create_surface(kWidth, kHeight);
    const win16::gdi::DcTarget target{surface, POINT{0, 0}, RECT{0, 0, kWidth, kHeight}};
    const HWND window(WORD{1});
    HDC screen = win16::gdi::open_window_dc(window, target);
    for (auto _ : state) {
        HBITMAP bitmap = CreateDIBitmap(screen, photo.header(), CBM_INIT, photo.bits(),
                                        reinterpret_cast<const BITMAPINFO*>(photo.data), DIB_RGB_COLORS);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(screen, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    benchmark::DoNotOptimize(GetPixel(screen, 5, 5));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBitsBytes));
    win16::gdi::close_window_dc(window, screen);
    win16::gdi::destroy_surface(surface);
}
BENCHMARK(BM_CreateDIBitmapAndBitBlt)->Unit(benchmark::kMillisecond);

// The floor: copying the DIB's bytes once.
void BM_MemcpySameBytes(benchmark::State& state) {
    Photo photo;
    std::vector<std::uint8_t> copy(kBitsBytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), photo.bits(), kBitsBytes);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(copy.data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBitsBytes));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
