// A virtual X server of the test's own (Xvfb), on a display number it chooses and hands
// back on a pipe; display() is empty when none could be started. It keeps its state when
// its last client goes (-noreset), so that a test may start one program after another on it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vmr_test {

class XServer {
public:
    explicit XServer(const std::string& screen = "640x480x24") {
        int ready[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-noreset",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The number and its newline come in two writes: read up to the newline, for the
        // server ends when its second write finds the pipe closed.
        std::string number;
        pollfd wait_for{ready[0], POLLIN, 0};
        char c = 0;
        while (number.size() < 16 && ::poll(&wait_for, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        if (c == '\n' && !number.empty()) display_ = ":" + number;
        ::close(ready[0]);
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vmr_test
