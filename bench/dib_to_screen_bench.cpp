// The program's road from a decoded photo to a device bitmap: a 1620 × 1080 DIB (a 3:2 photo
// at the screen's height, as imj makes it) in a global block, converted by CreateDIBitmap
// through the screen DC as dib_to_bitmap does, on 1920 × 1080 displays. Each figure is a
// ratio in one run, both sides in the same cache state (see paired_timing.h):
//   - 24 bits onto true colour against a memcpy of the DIB's bits;
//   - 8 bits (236 colours, the photo's palette realised) onto 256 colours, and 4 bits onto
//     16 colours, against the true-colour conversion;
// and, as plain times: 24 bits onto 256 colours while one palette stays selected, and the
// whole CreateDIBitmap call for a 1 × 1 DIB (finding its pointers' blocks), in a global
// block and in ordinary memory.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "paired_timing.h"
#include "photo_dib.h"
#include "win16/display.h"
#include "win16/window_surfaces.h"

namespace {

using bench::CacheState;
using win16::display::Depth;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPhotoWidth = 1620;
constexpr int kPhotoHeight = 1080;
constexpr int kPairs = 21;

// The screen at one depth, its DC, and for index displays the photo's palette selected and
// realised (foreground) in it, as show_photo and dib_to_bitmap leave it.
class Screen {
public:
    void use(Depth depth, const bench::PhotoDib* palette_from = nullptr) {
        close();
        win16::display::configure(win16::display::Mode{kScreenWidth, kScreenHeight, depth});
        dc_ = win16::gdi::open_screen_dc();
        if (palette_from) {
            palette_ = palette_from->create_palette();
            UnrealizeObject(palette_);
            kept_ = SelectPalette(dc_, palette_, FALSE);
            RealizePalette(dc_);
        }
    }
    ~Screen() { close(); }
    HDC dc() const { return dc_; }

private:
    void close() {
        if (!dc_) return;
        if (palette_) {
            SelectPalette(dc_, kept_, FALSE);
            DeleteObject(palette_);
            palette_ = HPALETTE();
        }
        win16::gdi::close_screen_dc(dc_);
        dc_ = HDC();
    }

    HDC dc_;
    HPALETTE palette_;
    HPALETTE kept_;
};

// Converting `photo` on the screen at `depth`, the bitmap deleted after each run.
bench::Side conversion(Screen& screen, const bench::PhotoDib& photo, Depth depth, HBITMAP& made, bool with_palette) {
    bench::Side side;
    side.setup = [&screen, &photo, depth, with_palette] { screen.use(depth, with_palette ? &photo : nullptr); };
    side.work = [&screen, &photo, &made] {
        const long before = bench::minor_faults();
        const double ms = bench::time_ms([&] { made = photo.convert(screen.dc()); });
        bench::note_faults(bench::minor_faults() - before);
        return ms;
    };
    side.undo = [&made] {
        if (made) DeleteObject(made);
        made = HBITMAP();
    };
    return side;
}

const bench::PhotoDib& true_color_photo() {
    static const bench::PhotoDib photo(kPhotoWidth, kPhotoHeight, 24);
    return photo;
}

CacheState cache_of(const benchmark::State& state) { return state.range(0) ? CacheState::Cold : CacheState::Warm; }

void BM_TrueColorAgainstMemcpy(benchmark::State& state) {
    const CacheState cache = cache_of(state);
    const bench::PhotoDib& photo = true_color_photo();
    Screen screen;
    HBITMAP made;
    std::vector<std::uint8_t> copy(photo.bits_bytes());
    bench::Side memcpy_side;
    memcpy_side.work = [&] {
        return bench::time_ms([&] {
            std::memcpy(copy.data(), photo.bits(), photo.bits_bytes());
            benchmark::ClobberMemory();
        });
    };
    for (auto _ : state) {
        const auto times = bench::time_pairs(kPairs, cache, conversion(screen, photo, Depth::TrueColor, made, false),
                                             memcpy_side);
        bench::report(state, times, "convert", "memcpy", cache == CacheState::Cold ? 1.5 : 2.5);
        state.counters["faults"] = static_cast<double>(bench::faults_noted());
    }
    bool ok = false;
    {
        // The conversion did convert: one pixel read back.
        screen.use(Depth::TrueColor);
        const HBITMAP bitmap = photo.convert(screen.dc());
        HDC memory = CreateCompatibleDC(screen.dc());
        const HGDIOBJ old = SelectObject(memory, bitmap);
        const std::uint8_t* last_row_first = photo.bits();  // bottom-up: the last image row
        ok = GetPixel(memory, 0, kPhotoHeight - 1) == RGB(last_row_first[2], last_row_first[1], last_row_first[0]);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    if (!ok) state.SkipWithError("the converted bitmap does not hold the photo");
}
BENCHMARK(BM_TrueColorAgainstMemcpy)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// An index DIB onto an index display against the true-colour conversion of the same size.
void index_against_true_color(benchmark::State& state, Depth depth, int bits, int colors) {
    const CacheState cache = cache_of(state);
    const bench::PhotoDib photo(kPhotoWidth, kPhotoHeight, bits, colors);
    Screen screen;
    HBITMAP made;
    for (auto _ : state) {
        const auto times = bench::time_pairs(kPairs, cache, conversion(screen, photo, depth, made, true),
                                             conversion(screen, true_color_photo(), Depth::TrueColor, made, false));
        bench::report(state, times, "convert", "true_color", 2.0);
    }
}

void BM_EightBitsOnto256Colors(benchmark::State& state) { index_against_true_color(state, Depth::Colors256, 8, 236); }
BENCHMARK(BM_EightBitsOnto256Colors)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FourBitsOnto16Colors(benchmark::State& state) { index_against_true_color(state, Depth::Colors16, 4, 16); }
BENCHMARK(BM_FourBitsOnto16Colors)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A true-colour photo onto the 256-colour screen through a palette that stays selected:
// the first conversion after the palette is realised, then each later one.
void BM_TrueColorOnto256Colors(benchmark::State& state) {
    const bench::PhotoDib& photo = true_color_photo();
    const bench::PhotoDib palette_source(4, 4, 8, 236);
    Screen screen;
    std::vector<double> first;
    std::vector<double> later;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            screen.use(Depth::Colors256, &palette_source);
            for (int n = 0; n < 4; ++n) {
                HBITMAP bitmap;
                const double ms = bench::time_ms([&] { bitmap = photo.convert(screen.dc()); });
                (n == 0 ? first : later).push_back(ms);
                DeleteObject(bitmap);
            }
        }
    }
    state.counters["first_ms"] = bench::median(first);
    state.counters["later_ms"] = bench::median(later);
}
BENCHMARK(BM_TrueColorOnto256Colors)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole call for the smallest DIB, with the photo's block and a few hundred others
// alive: what finding the blocks of its three pointers costs.
void BM_OnePixelDib(benchmark::State& state) {
    const bench::PhotoDib& photo = true_color_photo();
    const bench::PhotoDib pixel(1, 1, 24);
    std::vector<HGLOBAL> others;
    for (int i = 0; i < 300; ++i) others.push_back(GlobalAlloc(GMEM_MOVEABLE, 64));
    Screen screen;
    screen.use(Depth::TrueColor);
    benchmark::DoNotOptimize(photo.bits());
    for (auto _ : state) {
        const HBITMAP bitmap = pixel.convert(screen.dc());
        benchmark::DoNotOptimize(bitmap);
        DeleteObject(bitmap);
    }
    for (const HGLOBAL block : others) GlobalFree(block);
}
BENCHMARK(BM_OnePixelDib)->Unit(benchmark::kMicrosecond);

// The same with the DIB in ordinary memory, as USER draws icons: a pointer in no block.
void BM_OnePixelDibOutsideBlocks(benchmark::State& state) {
    const bench::PhotoDib& photo = true_color_photo();
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const std::uint8_t bits[4] = {1, 2, 3, 0};
    Screen screen;
    screen.use(Depth::TrueColor);
    benchmark::DoNotOptimize(photo.bits());
    for (auto _ : state) {
        const HBITMAP bitmap = CreateDIBitmap(screen.dc(), &header, CBM_INIT, bits,
                                              reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
        benchmark::DoNotOptimize(bitmap);
        DeleteObject(bitmap);
    }
}
BENCHMARK(BM_OnePixelDibOutsideBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
