// The profile store on a WIN.INI whose one section holds 100,000 keys: every call scans the
// whole text (a read reads the file only when it changed, a write always), so each must
// stay linear in its size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win16/runtime.h"

namespace {

namespace fs = std::filesystem;
constexpr int kKeys = 100000;

struct BigWinIni {
    BigWinIni() {
        std::string templ = (fs::temp_directory_path() / "vmr-profile-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) std::abort();
        root = templ;
        fs::create_directories(root / "windows");
        std::ofstream out(root / "windows" / "WIN.INI", std::ios::binary);
        out << "[Other]\r\nA=1\r\n[Big]\r\n";
        for (int i = 0; i < kKeys; ++i) out << "KEY" << i << "=" << i << "\r\n";
        out.close();
        bytes = static_cast<std::int64_t>(fs::file_size(root / "windows" / "WIN.INI"));
        win16::set_mounts({root, root / "windows"});
    }
    ~BigWinIni() {
        win16::set_mounts({});
        fs::remove_all(root);
    }
    fs::path root;
    std::int64_t bytes = 0;
};

BigWinIni& big_win_ini() {
    static BigWinIni ini;
    return ini;
}

void BM_GetProfileStringLastKey(benchmark::State& state) {
    const BigWinIni& ini = big_win_ini();
    char value[16];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetProfileString("Big", "KEY99999", "", value, sizeof value));
    }
    state.SetBytesProcessed(state.iterations() * ini.bytes);
}
BENCHMARK(BM_GetProfileStringLastKey)->Unit(benchmark::kMillisecond);

void BM_GetProfileStringKeyList(benchmark::State& state) {
    const BigWinIni& ini = big_win_ini();
    std::string keys(1 << 20, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetProfileString("Big", nullptr, "", keys.data(), static_cast<int>(keys.size())));
    }
    state.SetBytesProcessed(state.iterations() * ini.bytes);
}
BENCHMARK(BM_GetProfileStringKeyList)->Unit(benchmark::kMillisecond);

// Includes the flush of the new file and of its directory.
void BM_WriteProfileStringLastKey(benchmark::State& state) {
    const BigWinIni& ini = big_win_ini();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteProfileString("Big", "KEY99999", std::to_string(n++).c_str()));
    }
    state.SetBytesProcessed(state.iterations() * ini.bytes);
}
BENCHMARK(BM_WriteProfileStringLastKey)->Unit(benchmark::kMillisecond);

}  // namespace
