// SORNDEC against libjpeg-turbo called directly, on a 1920 x 1080 band cut losslessly out
// of a real photo. Each benchmark times both sides alternately in the same run and reports,
// next to their targets, the ratios (ours / theirs) of the wall time and of the CPU time of
// all the process's threads (helpers included), the PSNR of both against the true-colour
// decode, and the longest stretch without an abort callback.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "lossless_crop.h"
#include "parallel_strips.h"
#include "sorndec.h"
#include "win16/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPhoto = "/usr/share/backgrounds/mate/nature/RainDrops.jpg";

struct Fixture {
    bool ready = false;
    std::vector<std::uint8_t> jpeg;   // the 1920 x 1080 band
    std::vector<std::uint8_t> truth;  // its RGB decode
    std::vector<std::uint8_t> gray;   // its gray decode
    std::filesystem::path dir;
};

const Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        std::ifstream in(kPhoto, std::ios::binary);
        if (!in) return out;
        const std::vector<std::uint8_t> original{std::istreambuf_iterator<char>(in), {}};
        // RainDrops is 1920 x 1200; rows 64 to 1143 keep the middle, 64 lying on an iMCU boundary.
        out.jpeg = crop_rows_losslessly(original, 64, 1080);
        if (out.jpeg.empty()) return out;
        out.dir = std::filesystem::temp_directory_path() / "vmr-sorndec-bench";
        std::filesystem::create_directories(out.dir);
        std::ofstream(out.dir / "BENCH.IMJ", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.jpeg.data()), static_cast<std::streamsize>(out.jpeg.size()));
        win16::set_mounts({out.dir, out.dir});
        out.ready = true;
        return out;
    }();
    return f;
}

// --- libjpeg-turbo on its own -----------------------------------------------------------

struct Reference {
    std::vector<std::uint8_t> rgb;  // the output expanded to RGB, for the PSNR
};

// Decodes into freshly allocated memory, as the library must: RGB, gray, or quantised.
void libjpeg_decode(const std::vector<std::uint8_t>& jpeg, J_COLOR_SPACE space, int colors, Reference* keep) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = space;
    if (colors > 0) {
        cinfo.quantize_colors = TRUE;
        cinfo.two_pass_quantize = TRUE;
        cinfo.dither_mode = JDITHER_FS;
        cinfo.desired_number_of_colors = colors;
    }
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t{cinfo.output_width} * cinfo.output_components;
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < n; ++i) rows[i] = out.get() + (cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, n);
    }
    if (keep != nullptr && colors > 0) {
        const std::size_t pixels = std::size_t{cinfo.output_width} * cinfo.output_height;
        keep->rgb.resize(pixels * 3);
        for (std::size_t i = 0; i < pixels; ++i) {
            for (int k = 0; k < 3; ++k) keep->rgb[i * 3 + k] = cinfo.colormap[k][out[i]];
        }
    } else if (keep != nullptr) {
        keep->rgb.assign(out.get(), out.get() + stride * cinfo.output_height);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.get());
}

// --- SORNDEC --------------------------------------------------------------------------

// Gaps between callbacks in this thread's CPU time: time the thread spends preempted on a
// busy machine is no decoding work.
double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double last_call = 0;
double longest_gap = 0;
int calls_before_stop = 0;  // 0: never stop
int calls = 0;
Clock::time_point stop_answered;

WORD timing_callback() {
    const double now = cpu_ms();
    longest_gap = std::max(longest_gap, now - last_call);
    last_call = now;
    ++calls;
    if (calls_before_stop != 0 && calls >= calls_before_stop) {
        stop_answered = Clock::now();
        return 1;
    }
    return 0;
}

std::int16_t expand(DWORD flags, HGLOBAL* dib) {
    static std::uint8_t palette[1032];
    calls = 0;
    last_call = cpu_ms();
    const std::int16_t rc = IMAGE_EXPAND_MEM("C:\\VMR\\BENCH.IMJ", dib, 0, palette, flags, timing_callback);
    longest_gap = std::max(longest_gap, cpu_ms() - last_call);
    return rc;
}

// The DIB as RGB, through its colour table.
std::vector<std::uint8_t> dib_as_rgb(HGLOBAL dib) {
    const auto* block = static_cast<const std::uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    const std::uint8_t* table = block + h.biSize;
    const std::uint8_t* bits = table + 4 * h.biClrUsed;
    const std::size_t stride = ((std::size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(h.biWidth) * h.biHeight * 3);
    for (LONG y = 0; y < h.biHeight; ++y) {
        const std::uint8_t* row = bits + std::size_t(h.biHeight - 1 - y) * stride;
        for (LONG x = 0; x < h.biWidth; ++x) {
            if (h.biBitCount == 24) {
                rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
                continue;
            }
            const int index = h.biBitCount == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
            const std::uint8_t* q = table + 4 * index;
            rgb.insert(rgb.end(), {q[2], q[1], q[0]});
        }
    }
    GlobalUnlock(dib);
    return rgb;
}

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) squares += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mse = squares / double(a.size());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

double median_ms(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// CPU time of every thread of the process: the helpers' share of a decode counts too.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Cost {
    double wall_ms = 0;
    double cpu_ms = 0;
};

template <class F>
Cost time_ms(F&& f) {
    const double cpu_start = process_cpu_ms();
    const auto start = Clock::now();
    f();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), process_cpu_ms() - cpu_start};
}

// range(0): helper threads 0 when cores are spare (as in use), 1 always, 2 never.
void use_helper_policy(const benchmark::State& state) {
    const sorndec::HelperPolicy policies[] = {sorndec::HelperPolicy::WhenCoresAreSpare, sorndec::HelperPolicy::Always,
                                              sorndec::HelperPolicy::Never};
    sorndec::set_helper_policy(policies[state.range(0)]);
}

struct Targets {
    double wall = 0;  // ours / theirs, wall time
    double cpu = 0;   // ours / theirs, CPU of all threads
};

// One mode against its libjpeg counterpart. `colors` 0 with `space` gives a plain decode.
// The second set of targets holds when no helper thread runs.
void compare(benchmark::State& state, DWORD flags, J_COLOR_SPACE space, int colors, Targets with_helpers,
             Targets alone) {
    use_helper_policy(state);
    const Targets target = state.range(0) == 2 ? alone : with_helpers;
    const Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("RainDrops.jpg (mate-backgrounds) is not installed");
        return;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ours_cpu;
    std::vector<double> theirs_cpu;
    longest_gap = 0;
    calls_before_stop = 0;
    bool ours_first = true;
    for (auto _ : state) {
        HGLOBAL dib = nullptr;
        const auto run_ours = [&] {
            return time_ms([&] {
                if (expand(flags, &dib) < 0) state.SkipWithError("IMAGE_EXPAND_MEM failed");
                GlobalFree(dib);
            });
        };
        const auto run_theirs = [&] { return time_ms([&] { libjpeg_decode(f.jpeg, space, colors, nullptr); }); };
        // Each side goes first every other time: neither always finds the caches as the
        // other left them.
        Cost t;
        Cost r;
        if (ours_first) {
            t = run_ours();
            r = run_theirs();
        } else {
            r = run_theirs();
            t = run_ours();
        }
        ours_first = !ours_first;
        ours.push_back(t.wall_ms);
        ours_cpu.push_back(t.cpu_ms);
        theirs.push_back(r.wall_ms);
        theirs_cpu.push_back(r.cpu_ms);
        state.SetIterationTime(t.wall_ms / 1000);
    }
    const double wall_ratio = median_ms(ours) / median_ms(theirs);
    const double cpu_ratio = median_ms(ours_cpu) / median_ms(theirs_cpu);
    state.counters["ours_ms"] = median_ms(ours);
    state.counters["libjpeg_ms"] = median_ms(theirs);
    state.counters["ratio"] = wall_ratio;
    state.counters["target"] = target.wall;
    state.counters["ours_cpu_ms"] = median_ms(ours_cpu);
    state.counters["libjpeg_cpu_ms"] = median_ms(theirs_cpu);
    state.counters["cpu_ratio"] = cpu_ratio;
    state.counters["cpu_target"] = target.cpu;
    state.counters["max_gap_cpu_ms"] = longest_gap;

    // Quality, once, outside the timing.
    std::vector<std::uint8_t> truth;
    {
        Reference rgb;
        libjpeg_decode(f.jpeg, space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB, 0, &rgb);
        truth = rgb.rgb;
        if (space == JCS_GRAYSCALE) {  // compare as gray on every channel
            std::vector<std::uint8_t> wide;
            for (std::uint8_t v : truth) wide.insert(wide.end(), {v, v, v});
            truth = wide;
        }
    }
    double ours_db = 0;
    HGLOBAL dib = nullptr;
    if (expand(flags, &dib) >= 0) {
        ours_db = psnr(dib_as_rgb(dib), truth);
        state.counters["psnr_ours_db"] = ours_db;
        GlobalFree(dib);
    }
    bool over = wall_ratio > target.wall || cpu_ratio > target.cpu;
    if (colors > 0) {
        Reference quantised;
        libjpeg_decode(f.jpeg, JCS_RGB, colors, &quantised);
        const double theirs_db = psnr(quantised.rgb, truth);
        state.counters["psnr_libjpeg_db"] = theirs_db;
        over = over || ours_db < theirs_db;
    }
    if (over) state.counters["OVER_TARGET"] = 1;
}

// The palette modes against libjpeg's two-pass quantiser with Floyd-Steinberg diffusion.
constexpr Targets kQuantiseWithHelpers{0.7, 1.0};
constexpr Targets kQuantiseAlone{1.0, 1.0};

void BM_Mode0_TrueColor_vs_RgbDecode(benchmark::State& s) {
    compare(s, 0x00000000, JCS_RGB, 0, {1.15, 1.15}, {1.15, 1.15});
}
void BM_Mode2_236Colors_vs_TwoPassFs(benchmark::State& s) {
    compare(s, 0x01010002, JCS_RGB, 236, kQuantiseWithHelpers, kQuantiseAlone);
}
void BM_Mode3_16Colors_vs_TwoPassFs(benchmark::State& s) {
    compare(s, 0x01010003, JCS_RGB, 16, kQuantiseWithHelpers, kQuantiseAlone);
}
void BM_Mode4_16DitheredGrays_vs_GrayDecode(benchmark::State& s) {
    compare(s, 0x01010004, JCS_GRAYSCALE, 0, {1.1, 1.3}, {1.1, 1.3});
}
void BM_Mode4_256Grays_vs_GrayDecode(benchmark::State& s) {
    compare(s, 0x00000004, JCS_GRAYSCALE, 0, {1.1, 1.1}, {1.1, 1.1});
}

// From the callback's first non-zero answer to the return, in the middle of each phase.
void BM_AbortLatency(benchmark::State& state) {
    const Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("RainDrops.jpg (mate-backgrounds) is not installed");
        return;
    }
    use_helper_policy(state);
    const DWORD flags = static_cast<DWORD>(state.range(1));
    HGLOBAL dib = nullptr;
    calls_before_stop = 0;
    expand(flags, &dib);
    GlobalFree(dib);
    const int total = calls;
    double worst = 0;
    for (auto _ : state) {
        for (int at : {1, total / 4, total / 2, 3 * total / 4, total - 1}) {
            calls_before_stop = std::max(at, 1);
            dib = nullptr;
            if (expand(flags, &dib) != SORNDEC_ERR_ABORTED) state.SkipWithError("did not stop");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - stop_answered).count();
            worst = std::max(worst, ms);
        }
        state.SetIterationTime(worst / 1000);
    }
    calls_before_stop = 0;
    state.counters["worst_ms"] = worst;
    state.counters["target_ms"] = 5;
    state.counters["calls_per_decode"] = total;
}

}  // namespace

#define HELPER_POLICIES ArgName("helpers")->Arg(0)->Arg(1)->Arg(2)
BENCHMARK(BM_Mode0_TrueColor_vs_RgbDecode)->HELPER_POLICIES->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Mode2_236Colors_vs_TwoPassFs)->HELPER_POLICIES->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Mode3_16Colors_vs_TwoPassFs)->HELPER_POLICIES->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Mode4_16DitheredGrays_vs_GrayDecode)
    ->HELPER_POLICIES->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Mode4_256Grays_vs_GrayDecode)->HELPER_POLICIES->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_AbortLatency)
    ->ArgNames({"helpers", "flags"})
    ->ArgsProduct({{0, 1, 2}, {0x00000000, 0x01010002, 0x01010003, 0x01010004, 0x00000004}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
