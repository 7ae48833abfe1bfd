#include "peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win16::session::testing {

namespace {
constexpr int kPatienceMs = 20000;
}

PeerProcess::PeerProcess(const std::string& session, const std::filesystem::path& windows_dir,
                         const std::string& class_name, const std::string& title, bool minimized)
    : PeerProcess({SESSION_PEER_PATH, session, windows_dir.string(), class_name, title, minimized ? "minimized" : "normal"}) {}

PeerProcess::PeerProcess(std::vector<std::string> args, const std::filesystem::path& error_file) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (!error_file.empty()) {
            const int errors = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (errors >= 0) ::dup2(errors, STDERR_FILENO);
        }
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_peer_ = in[1];
    from_peer_ = out[0];
    greeting_ = read_line();
}

PeerProcess::~PeerProcess() {
    if (pid_ > 0) quit();
    if (to_peer_ >= 0) ::close(to_peer_);
    if (from_peer_ >= 0) ::close(from_peer_);
}

std::string PeerProcess::read_line() {
    for (;;) {
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd fd{from_peer_, POLLIN, 0};
        if (from_peer_ < 0 || ::poll(&fd, 1, kPatienceMs) <= 0) return "";
        char chunk[256];
        ssize_t n = ::read(from_peer_, chunk, sizeof chunk);
        if (n <= 0) return "";
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

void PeerProcess::send(const std::string& line) {
    const std::string text = line + "\n";
    if (to_peer_ >= 0) (void)!::write(to_peer_, text.data(), text.size());
}

std::string PeerProcess::state() {
    send("state");
    return read_line();
}

void PeerProcess::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int PeerProcess::quit() {
    if (pid_ <= 0) return -1;
    send("quit");
    ::close(to_peer_);
    to_peer_ = -1;
    return wait_exit();
}

int PeerProcess::wait_exit() {
    if (pid_ <= 0) return -1;
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < kPatienceMs && (done = ::waitpid(pid_, &status, WNOHANG)) == 0; waited += 10) {
        ::usleep(10000);
    }
    if (done != pid_) {
        ::kill(pid_, SIGKILL);  // it hangs: the test fails on the status instead of hanging too
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace win16::session::testing
