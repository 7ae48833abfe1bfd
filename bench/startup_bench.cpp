// Start-up of the whole program, headless, to its settings dialog: with 1,000 photos in the
// program directory against none. Each run is a process of its own, from its start until it
// has shown the settings (and ended, as the empty headless script ends the session at once).
// The goal: 1,000 photos cost at most 50 ms more. A second benchmark counts what a start-up
// reads, from outside the program: how often it lists the Windows directory and the photos
// folder and opens WIN.INI (once each is the goal).
//
//   [VMR_STARTUP_PROGRAM=OTHER/vmr] startup_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program built beside this benchmark, or the build that $VMR_STARTUP_PROGRAM names (an
// older one, to compare).
const char* program() {
    const char* chosen = std::getenv("VMR_STARTUP_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : VMR_PROGRAM;
}

// A program directory with `photos` photo files and nothing else, a Windows directory and an
// empty script, removed at the end.
class StartUpDirs {
public:
    explicit StartUpDirs(int photos) {
        std::string pattern = (fs::temp_directory_path() / "vmr-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        fs::create_directories(root_ / "photos");
        fs::create_directories(root_ / "windows");
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        // Only the names are read at start-up; no photo is decoded.
        for (int i = 0; i < photos; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%04d.IMJ", i);
            std::ofstream(root_ / "photos" / name) << "photo";
        }
        std::ofstream(root_ / "empty.txt");
        std::ofstream(root_ / "state.txt") << "state\n";
    }
    ~StartUpDirs() {
        std::error_code error;
        if (!root_.empty()) fs::remove_all(root_, error);
    }

    bool ok() const { return !root_.empty(); }

    const fs::path& root() const { return root_; }

    // Runs the program on `script`; its exit code, its standard output in `output`. With
    // `read_log`, the program runs with the read counter preloaded, writing there.
    int run(const char* script, std::string* output = nullptr, const fs::path* read_log = nullptr) const {
        int out[2];
        if (::pipe(out) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
            if (read_log != nullptr) {
                ::setenv("LD_PRELOAD", VMR_READ_COUNT_PRELOAD, 1);
                ::setenv("VMR_READ_COUNT_LOG", read_log->c_str(), 1);
            }
            const std::string windows = "--windows-dir=" + (root_ / "windows").string();
            const std::string photos = "--program-dir=" + (root_ / "photos").string();
            const std::string script_option = "--script=" + (root_ / script).string();
            ::execl(program(), program(), "--host=headless", windows.c_str(), photos.c_str(), script_option.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char chunk[65536];
        for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (output) *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path root_;
};

// How many items the settings dialog's photo list holds, from a `state` line.
int listed_photos(const std::string& state) {
    const std::size_t list = state.find("\"class\":\"listbox\"");
    if (list == std::string::npos) return -1;
    const std::size_t items = state.find("\"items\":[", list);
    const std::size_t end = state.find(']', items);
    if (items == std::string::npos || end == std::string::npos) return -1;
    const std::string text = state.substr(items + 9, end - items - 9);
    if (text.empty()) return 0;
    int count = 1;
    for (char c : text) count += c == ',' ? 1 : 0;
    return count;
}

void BM_StartUpToTheSettingsDialog(benchmark::State& state) {
    const int photos = static_cast<int>(state.range(0));
    const StartUpDirs dirs(photos);
    if (!dirs.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    // The dialog lists every photo: the run measures what it should.
    std::string report;
    if (dirs.run("state.txt", &report) != 0 || listed_photos(report) != photos) {
        state.SkipWithError(("the settings dialog does not list the photos: " + report.substr(0, 200)).c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = dirs.run("empty.txt");
        const auto end = std::chrono::steady_clock::now();
        if (code != 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["photos"] = photos;
}

BENCHMARK(BM_StartUpToTheSettingsDialog)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

struct StartUpReads {
    int windows_dir = 0;
    int photos_dir = 0;
    int win_ini = 0;
};

StartUpReads count_reads(const fs::path& log, const StartUpDirs& dirs) {
    StartUpReads reads;
    std::ifstream in(log);
    const std::string windows = (dirs.root() / "windows").string();
    const std::string photos = (dirs.root() / "photos").string();
    for (std::string line; std::getline(in, line);) {
        if (line == "dir " + windows || line == "dir " + windows + "/") ++reads.windows_dir;
        if (line == "dir " + photos || line == "dir " + photos + "/") ++reads.photos_dir;
        if (line.starts_with("ini ")) ++reads.win_ini;
    }
    return reads;
}

// With saved settings in WIN.INI, as after the first use.
void BM_StartUpReads(benchmark::State& state) {
    const int photos = static_cast<int>(state.range(0));
    const StartUpDirs dirs(photos);
    if (!dirs.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    std::ofstream(dirs.root() / "windows" / "WIN.INI", std::ios::binary)
        << "[Vistamere]\r\nBLANKER_DELAY=5\r\nCYCLE_DELAY=10\r\nINDEX=3\r\n";
    const fs::path log = dirs.root() / "reads.log";
    StartUpReads total;
    for (auto _ : state) {
        fs::remove(log);
        if (dirs.run("empty.txt", nullptr, &log) != 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        const StartUpReads reads = count_reads(log, dirs);
        if (reads.photos_dir == 0) {
            state.SkipWithError("the read counter saw nothing: was it preloaded?");
            return;
        }
        total.windows_dir += reads.windows_dir;
        total.photos_dir += reads.photos_dir;
        total.win_ini += reads.win_ini;
    }
    const auto per_run = [](int count) { return benchmark::Counter(count, benchmark::Counter::kAvgIterations); };
    state.counters["windows_dir_listings"] = per_run(total.windows_dir);
    state.counters["photos_dir_listings"] = per_run(total.photos_dir);
    state.counters["win_ini_opens"] = per_run(total.win_ini);
}

BENCHMARK(BM_StartUpReads)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
