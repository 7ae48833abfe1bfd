// DOS path lookups in a folder of 1,200 photos: the first after the folder changed reads
// the folder, later ones use its kept listing and only ask whether it changed.
// The goal: a later lookup at most 20 µs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win16/runtime.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPhotos = 1200;

struct PhotoFolder {
    PhotoFolder() {
        std::string templ = (fs::temp_directory_path() / "vmr-dos-view-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) std::abort();
        root = templ;
        fs::create_directories(root / "photos");
        fs::create_directories(root / "windows");
        for (int i = 0; i < kPhotos; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "P%04d.imj", i);
            std::ofstream(root / "photos" / name) << "photo";
            std::snprintf(name, sizeof name, "C:\\VMR\\P%04d.IMJ", i);
            dos_names.emplace_back(name);
        }
        mount();
        settle();
    }
    ~PhotoFolder() {
        win16::set_mounts({});
        fs::remove_all(root);
    }
    // New mounts: every kept listing is dropped.
    void mount() const { win16::set_mounts({root / "photos", root / "windows"}); }

    // A folder changed within the file system clock's last tick is read at every lookup: waits
    // until a lookup reads it no more.
    void settle() const {
        for (;;) {
            benchmark::DoNotOptimize(win16::resolve_dos_path(dos_names[0]));
            const std::uint64_t reads = win16::host_directory_reads();
            benchmark::DoNotOptimize(win16::resolve_dos_path(dos_names[0]));
            if (win16::host_directory_reads() == reads) return;
            ::usleep(1000);
        }
    }

    fs::path root;
    std::vector<std::string> dos_names;
};

PhotoFolder& photo_folder() {
    static PhotoFolder folder;
    return folder;
}

// The folder reads since `reads`, for each iteration.
benchmark::Counter reads_per_lookup(std::uint64_t reads) {
    const std::uint64_t since = win16::host_directory_reads() - reads;
    return benchmark::Counter(static_cast<double>(since), benchmark::Counter::kAvgIterations);
}

void BM_PathLookupFirst(benchmark::State& state) {
    PhotoFolder& folder = photo_folder();
    const std::uint64_t reads = win16::host_directory_reads();
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.mount();
        state.ResumeTiming();
        benchmark::DoNotOptimize(win16::resolve_dos_path(folder.dos_names[i++ % kPhotos]));
    }
    state.counters["folder_reads_per_lookup"] = reads_per_lookup(reads);
}
BENCHMARK(BM_PathLookupFirst)->Unit(benchmark::kMicrosecond);

void BM_PathLookupLater(benchmark::State& state) {
    PhotoFolder& folder = photo_folder();
    folder.mount();
    if (!win16::resolve_dos_path(folder.dos_names[0])) {
        state.SkipWithError("the photos are not found");
        return;
    }
    const std::uint64_t reads = win16::host_directory_reads();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(win16::resolve_dos_path(folder.dos_names[i++ % kPhotos]));
    state.counters["folder_reads_per_lookup"] = reads_per_lookup(reads);
}
BENCHMARK(BM_PathLookupLater)->Unit(benchmark::kMicrosecond);

// A name the folder does not hold: found missing from the kept listing just as fast.
void BM_PathLookupMissingLater(benchmark::State& state) {
    PhotoFolder& folder = photo_folder();
    folder.mount();
    benchmark::DoNotOptimize(win16::resolve_dos_path(folder.dos_names[0]));
    for (auto _ : state) benchmark::DoNotOptimize(win16::resolve_dos_path("C:\\VMR\\MISSING.IMJ"));
}
BENCHMARK(BM_PathLookupMissingLater)->Unit(benchmark::kMicrosecond);

}  // namespace
