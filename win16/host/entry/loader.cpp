#include "host/entry/loader.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/quoted_text.h"
#include "host/entry/load_line.h"
#include "win16/runtime.h"

extern char** environ;

namespace win16::entry {

namespace {

namespace fs = std::filesystem;

constexpr int kLoaderFailed = 1;

// What the started program is given: the loader's own host options, but its Windows
// directory as an absolute path and a minimised start.
std::vector<std::string> program_arguments(const Options& options, const fs::path& windows_dir) {
    std::vector<std::string> arguments;
    for (const std::string& argument : options.host_arguments) {
        if (argument == "--load" || argument.starts_with("--windows-dir=") || argument.starts_with("--show=")) {
            continue;
        }
        arguments.push_back(argument);
    }
    std::error_code ignored;
    arguments.push_back("--windows-dir=" + fs::absolute(windows_dir, ignored).string());
    arguments.push_back("--show=minimized");
    return arguments;
}

// Starts the executable in a session of its own, so that the end of whatever ran the loader
// (a desktop's autostart) does not take the program with it; the loader does not wait for it.
bool start_program(const std::string& name, const std::vector<std::string>& arguments) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "%s: cannot find its own executable: %s\n", name.c_str(), error.message().c_str());
        return false;
    }
    std::vector<std::string> words{self.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int failed = posix_spawn(&child, self.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        std::fprintf(stderr, "%s: cannot start %s: %s\n", name.c_str(), escaped(self.string()).c_str(),
                     std::strerror(failed));
        return false;
    }
    return true;
}

}  // namespace

int run_loader(const std::string& name, const Options& options, const fs::path& windows_dir,
               const std::string& file_name) {
    // WIN.INI is found in the DOS view, without regard to case, as the program finds it.
    Mounts mounts;
    mounts.windows_dir = windows_dir;
    set_mounts(mounts);
    fs::path profile = windows_dir / "WIN.INI";
    const std::optional<std::string> line = read_profile_value("windows", "LOAD", &profile);
    if (!line) {
        std::fprintf(stderr, "%s: cannot read %s: nothing of its LOAD line is started\n", name.c_str(),
                     escaped(profile.string()).c_str());
        return kLoaderFailed;
    }
    const LoadPlan plan = plan_load_line(*line, "C:\\VMR\\" + file_name);
    for (const std::string& refusal : plan.refused) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), refusal.c_str());
    }
    if (plan.refused_unshown > 0) {
        std::fprintf(stderr, "%s: and %zu more LOAD entries are not started\n", name.c_str(), plan.refused_unshown);
    }
    if (plan.start && !start_program(name, program_arguments(options, windows_dir))) {
        return kLoaderFailed;
    }
    return 0;
}

}  // namespace win16::entry
