/*
 * Starts a program with fork and execv, with its standard output, and its standard input if asked,
 * joined to pipes the parent keeps. Output arrives in chunks that gather in buffered_, from which
 * read_line hands out one line at a time. A descriptor of -1 means that end is closed or was never
 * opened, and a pid_ of -1 that there is no child left to signal or reap. So wait_exit, kill_now
 * and the destructor may follow one another in any order.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vmr_test {

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::filesystem::path& error_file, Input input,
                           int patience_ms)
    : patience_ms_(patience_ms) {
    int in[2] = {-1, -1};
    int out[2];
    if (::pipe(out) != 0) return;
    if (input == Input::Pipe && ::pipe(in) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        if (input == Input::Pipe) ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (!error_file.empty()) {
            const int errors = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (errors >= 0) ::dup2(errors, STDERR_FILENO);
        }
        // The originals go once they are duplicated: a child that kept the write end of its own
        // input pipe would never see the end of that input.
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            if (fd >= 0) ::close(fd);
        }
        // execv wants writable, null-terminated strings and a null pointer after the last; argv is
        // the child's own copy, so pointing into it is enough.
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    from_child_ = out[0];
    if (input == Input::Pipe) {
        ::close(in[0]);
        to_child_ = in[1];
    }
}

ChildProcess::~ChildProcess() {
    kill_now();
    close_input();
    if (from_child_ >= 0) ::close(from_child_);
}

std::string ChildProcess::read_line() {
    for (;;) {
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            // One read may bring several lines; those after the first newline stay buffered for
            // later calls.
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd fd{from_child_, POLLIN, 0};
        // When patience runs out, a half-received line stays in buffered_ and the pipe stays open,
        // so a later call can still complete it.
        if (from_child_ < 0 || ::poll(&fd, 1, patience_ms_) <= 0) return "";
        char chunk[4096];
        const ssize_t n = ::read(from_child_, chunk, sizeof chunk);
        if (n <= 0) {
            std::string rest = std::move(buffered_);
            buffered_.clear();
            ::close(from_child_);
            from_child_ = -1;
            return rest;
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> ChildProcess::read_rest() {
    std::vector<std::string> lines;
    while (from_child_ >= 0 || !buffered_.empty()) {
        std::string line = read_line();
        // A blank line in the middle of the output is kept; the empty string that comes with the
        // closed pipe is not a line.
        if (line.empty() && from_child_ < 0) break;
        lines.push_back(std::move(line));
    }
    return lines;
}

void ChildProcess::write_line(const std::string& line) {
    const std::string text = line + "\n";
    if (to_child_ >= 0) (void)!::write(to_child_, text.data(), text.size());
}

void ChildProcess::close_input() {
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
}

void ChildProcess::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ChildProcess::wait_exit() {
    if (pid_ <= 0) return -1;
    int status = 0;
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the child runs, so a patience of 1000 ms gives up to
    // 200 checks, 5 ms apart.
    for (int waited = 0; waited < patience_ms_ && (done = ::waitpid(pid_, &status, WNOHANG)) == 0; waited += 5) {
        ::usleep(5000);
    }
    if (done != pid_) {
        ::kill(pid_, SIGKILL);  // it hangs: the test fails on the status instead of hanging too
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }
    // The child is reaped and its number may be reused, so the destructor must find nothing to
    // kill.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vmr_test
