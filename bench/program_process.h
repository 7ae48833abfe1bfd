// What a benchmark needs to run the real program as a child: a scratch directory for its
// Windows and runtime directories, and child processes started with an environment of
// their own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace bench {

// A scratch directory named from `prefix`, with a Windows directory and a runtime directory
// in it, removed at the end.
class Scratch {
public:
    explicit Scratch(const std::string& prefix) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        fs::create_directories(windows());
        fs::create_directories(runtime());
        fs::permissions(runtime(), fs::perms::owner_all);
    }
    ~Scratch() {
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path windows() const { return root_ / "windows"; }
    std::filesystem::path runtime() const { return root_ / "runtime"; }

private:
    std::filesystem::path root_;
};

// Runs `argv` with `environment` added; its standard output into `out` when given (else
// thrown away, as its standard error always is).
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int out = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Asks the process to end, and waits for it.
inline void end(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A child process, ended (and waited for) when this goes.
class Child {
public:
    Child() = default;
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    Child& operator=(Child&& other) noexcept {
        std::swap(pid_, other.pid_);
        return *this;
    }
    ~Child() { end(pid_); }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

}  // namespace bench
