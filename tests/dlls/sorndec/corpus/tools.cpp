/*
 * Checks that the corpus tools and photographs are installed, and runs a single tool as a child
 * process. The prerequisite check searches PATH itself and reports the first thing it misses. A
 * run sends the child's standard streams to files, waits for the child to end, and returns its
 * exit code with the error text read back from a temporary file.
 */
#include "tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace corpus {
namespace {

bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // Empty PATH entries are skipped, so they never stand for the current directory.
        if (!dir.empty() && ::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::filesystem::path photo_folder() { return "/usr/share/backgrounds/mate/nature"; }

std::optional<std::string> missing_prerequisite() {
    for (const char* tool : {ToolNames::kCjpeg, ToolNames::kDjpeg, ToolNames::kJpegtran, ToolNames::kWrjpgcom}) {
        if (!on_path(tool)) return std::string(tool) + " is not installed (Debian package libjpeg-turbo-progs)";
    }
    if (!on_path(ToolNames::kMagick))
        return std::string(ToolNames::kMagick) + " is not installed (Debian package imagemagick)";
    for (const char* photo : {"LadyBird.jpg", "Storm.jpg", "RainDrops.jpg", "FreshFlower.jpg"}) {
        if (!std::filesystem::exists(photo_folder() / photo)) {
            return (photo_folder() / photo).string() + " is missing (Debian package mate-backgrounds)";
        }
    }
    return std::nullopt;
}

ToolResult run_tool(const std::vector<std::string>& argv, const std::filesystem::path& out,
                    const std::filesystem::path& in) {
    ToolResult result;
    // Named after the output ("a.ppm" gives "a.ppm.stderr"), so runs that overlap need different
    // `out` paths.
    const std::filesystem::path errors = out.string() + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The null pointer ends the argument list. The strings still belong to `argv`, which must hold
    // at least the program's name.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno; exit_code keeps its default of -1.
    if (spawned != 0) {
        result.errors = "cannot start " + argv[0];
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code and counts as -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = read_all(errors);
    // With an error code passed in, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove(errors, ignored);
    return result;
}

}  // namespace corpus
